#include "engine/services/preference_store.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <system_error>

#include "engine/core/log.h"

namespace qm {
namespace {

constexpr int kBusyMilliseconds = 2000;

// The statements, in the order of PreferenceStore::Query.
constexpr const char* kQueries[] = {
    "SELECT value FROM preference WHERE name = ?1 AND kind = 'text'",
    "SELECT value FROM preference WHERE name = ?1 AND kind = 'integer'",
    "INSERT OR REPLACE INTO preference(name, kind, value) VALUES(?1, 'text', ?2)",
    "INSERT OR REPLACE INTO preference(name, kind, value) VALUES(?1, 'integer', ?2)",
    "SELECT 1 FROM preference WHERE name = ?1",
    "DELETE FROM preference WHERE name = ?1",
    "DELETE FROM preference",
};

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS preference("
    "name TEXT PRIMARY KEY NOT NULL, "
    "kind TEXT NOT NULL CHECK(kind IN ('text', 'integer')), "
    "value NOT NULL) WITHOUT ROWID";

// The files SQLite keeps beside a database in WAL mode.
constexpr const char* kCompanions[] = {"", "-wal", "-shm"};

bool BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  if (text.size() > static_cast<size_t>(INT_MAX)) return false;
  // A null pointer would bind NULL; the empty text is a value like any other.
  const char* data = text.data() ? text.data() : "";
  return sqlite3_bind_text(statement, index, data, static_cast<int>(text.size()), SQLITE_TRANSIENT) == SQLITE_OK;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

// Runs a statement that answers one text row.
bool PragmaText(sqlite3* db, const char* sql, std::string& answer) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return false;
  const bool row = sqlite3_step(statement) == SQLITE_ROW;
  answer = row ? ColumnText(statement, 0) : std::string();
  sqlite3_finalize(statement);
  return row;
}

bool IsBadFile(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Renames `file` and its log files to a free "<file>.bad-<time>" name; false when the main
// file could not be moved. A log file left behind would be replayed into the fresh store, so one
// that cannot be moved is deleted.
bool MoveAside(const std::string& file) {
  const std::string stamp = file + ".bad-" + std::to_string(std::time(nullptr));
  std::string target = stamp;
  std::error_code code;
  for (int n = 1; std::filesystem::exists(target, code); ++n) target = stamp + "-" + std::to_string(n);
  for (const char* companion : kCompanions) {
    const std::string from = file + companion;
    if (!std::filesystem::exists(from, code)) continue;
    std::filesystem::rename(from, target + companion, code);
    if (!code) continue;
    Log::Error("preferences: cannot move " + from + " aside: " + code.message());
    if (*companion == '\0' || !std::filesystem::remove(from, code)) return false;
  }
  Log::Error("preferences: the damaged store was moved to " + target + "; starting a fresh one");
  return true;
}

}  // namespace

bool PreferenceStore::MakeDataDirectory(const std::string& dir, std::string& error) {
  std::filesystem::path partial;
  for (const std::filesystem::path& part : std::filesystem::path(dir)) {
    partial /= part;
    if (::mkdir(partial.c_str(), 0700) == 0 || errno == EEXIST) continue;
    error = std::strerror(errno);
    return false;
  }
  std::error_code code;
  if (std::filesystem::is_directory(dir, code)) return true;
  error = "not a directory";
  return false;
}

PreferenceStore::PreferenceStore(const std::string& dataDir) {
  main_ = this;
  std::string error;
  if (!MakeDataDirectory(dataDir, error)) {
    Log::Error("preferences: cannot make the data directory " + dataDir + ": " + error +
               "; preferences are kept in memory for this run");
    OpenInMemory();
    return;
  }
  const std::string file = (std::filesystem::path(dataDir) / kFileName).string();
  OpenResult result = Open(file);
  if (result == OpenResult::kBadFile) {
    Log::Error("preferences: " + file + " is damaged or not a preference store");
    result = MoveAside(file) ? Open(file) : OpenResult::kFailed;
  }
  if (result != OpenResult::kOk) {
    Log::Error("preferences: cannot use " + file + "; preferences are kept in memory for this run");
    OpenInMemory();
  }
}

PreferenceStore::~PreferenceStore() {
  Close();
  if (main_ == this) main_ = nullptr;
}

PreferenceStore::OpenResult PreferenceStore::Open(const std::string& file) {
  const bool inMemory = file == ":memory:";
  int code = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  const auto fail = [&](std::string_view what) {
    code = sqlite3_extended_errcode(db_);
    Report(what);
    Close();
    return IsBadFile(code) ? OpenResult::kBadFile : OpenResult::kFailed;
  };
  if (code != SQLITE_OK) return fail("cannot open " + file);
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyMilliseconds);

  // Check before changing anything, so a file moved aside is left as it was found.
  std::string answer;
  if (!PragmaText(db_, "PRAGMA quick_check", answer)) return fail("cannot read " + file);
  if (answer != "ok") {
    Log::Error("preferences: " + file + " failed its integrity check");
    Close();
    return OpenResult::kBadFile;
  }
  if (!Exec(kSchema)) return fail("cannot prepare " + file);
  static_assert(std::size(kQueries) == kQueryCount, "one statement per query");
  for (size_t i = 0; i < statements_.size(); ++i) {
    if (sqlite3_prepare_v3(db_, kQueries[i], -1, SQLITE_PREPARE_PERSISTENT, &statements_[i], nullptr) != SQLITE_OK) {
      // Our own statements only fail on a table that is not ours.
      Report("unexpected layout in " + file);
      Close();
      return OpenResult::kBadFile;
    }
  }

  if (!PragmaText(db_, "PRAGMA journal_mode=WAL", answer) || !Exec("PRAGMA synchronous=NORMAL"))
    return fail("cannot prepare " + file);
  if (answer != "wal" && !inMemory)
    Log::Warning("preferences: " + file + " cannot use a write-ahead log here (journal mode " + answer + ")");
  path_ = inMemory ? std::string() : file;
  return OpenResult::kOk;
}

void PreferenceStore::OpenInMemory() {
  if (Open(":memory:") != OpenResult::kOk) Log::Error("preferences: no store at all; nothing is kept");
}

void PreferenceStore::Close() {
  for (sqlite3_stmt*& statement : statements_) {
    sqlite3_finalize(statement);
    statement = nullptr;
  }
  if (db_ && sqlite3_close(db_) != SQLITE_OK) Report("closing");
  db_ = nullptr;
  path_.clear();
}

bool PreferenceStore::Exec(const char* sql) const {
  return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void PreferenceStore::Report(std::string_view what) const {
  std::string line = "preferences: ";
  line.append(what);
  line += ": ";
  line += db_ ? sqlite3_errmsg(db_) : "out of memory";
  Log::Error(line);
}

sqlite3_stmt* PreferenceStore::Begin(Query query, std::string_view name) const {
  sqlite3_stmt* statement = statements_[query];
  if (!statement) return nullptr;
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  if (!BindText(statement, 1, name)) {
    Report("name too long");
    return nullptr;
  }
  return statement;
}

bool PreferenceStore::Commit(sqlite3_stmt* statement, std::string_view what) const {
  if (!statement) return false;
  const bool done = sqlite3_step(statement) == SQLITE_DONE;
  if (!done) Report(what);
  if (!done) writeFailed_ = true;
  sqlite3_reset(statement);
  return done;
}

std::string PreferenceStore::GetString(std::string_view name, std::string_view defaultValue) const {
  std::string value(defaultValue);
  sqlite3_stmt* statement = Begin(kGetText, name);
  if (!statement) return value;
  const int code = sqlite3_step(statement);
  if (code == SQLITE_ROW)
    value = ColumnText(statement, 0);
  else if (code != SQLITE_DONE)
    Report("reading " + std::string(name));
  sqlite3_reset(statement);
  return value;
}

int64_t PreferenceStore::GetInt(std::string_view name, int64_t defaultValue) const {
  int64_t value = defaultValue;
  sqlite3_stmt* statement = Begin(kGetInt, name);
  if (!statement) return value;
  const int code = sqlite3_step(statement);
  if (code == SQLITE_ROW)
    value = sqlite3_column_int64(statement, 0);
  else if (code != SQLITE_DONE)
    Report("reading " + std::string(name));
  sqlite3_reset(statement);
  return value;
}

bool PreferenceStore::BindValue(sqlite3_stmt* statement, std::string_view name, std::string_view value) const {
  if (!statement) return false;
  if (BindText(statement, 2, value)) return true;
  Report("value too long for " + std::string(name));
  return false;
}

bool PreferenceStore::SetString(std::string_view name, std::string_view value) {
  sqlite3_stmt* statement = Begin(kSetText, name);
  return BindValue(statement, name, value) && Commit(statement, "writing " + std::string(name));
}

bool PreferenceStore::SetStrings(std::initializer_list<std::pair<std::string_view, std::string_view>> entries) {
  if (!db_ || !Exec("BEGIN IMMEDIATE")) {
    Report("starting a write");
    return false;
  }
  for (const auto& [name, value] : entries) {
    sqlite3_stmt* statement = Begin(kSetText, name);
    if (!BindValue(statement, name, value) || !Commit(statement, "writing " + std::string(name))) {
      Exec("ROLLBACK");
      return false;
    }
  }
  if (Exec("COMMIT")) return true;
  Report("committing");
  Exec("ROLLBACK");
  return false;
}

bool PreferenceStore::InTransaction(const std::function<bool()>& body) {
  if (!db_ || !Exec("BEGIN IMMEDIATE")) {
    Report("starting a write");
    return false;
  }
  writeFailed_ = false;
  // A write that failed inside (a caller that does not look at its answer) fails it all.
  if (!body() || writeFailed_) {
    Exec("ROLLBACK");
    return false;
  }
  if (Exec("COMMIT")) return true;
  Report("committing");
  Exec("ROLLBACK");
  return false;
}

bool PreferenceStore::SetInt(std::string_view name, int64_t value) {
  sqlite3_stmt* statement = Begin(kSetInt, name);
  if (statement) sqlite3_bind_int64(statement, 2, value);
  return Commit(statement, "writing " + std::string(name));
}

bool PreferenceStore::HasKey(std::string_view name) const {
  sqlite3_stmt* statement = Begin(kHas, name);
  if (!statement) return false;
  const int code = sqlite3_step(statement);
  if (code != SQLITE_ROW && code != SQLITE_DONE) Report("reading " + std::string(name));
  sqlite3_reset(statement);
  return code == SQLITE_ROW;
}

bool PreferenceStore::DeleteKey(std::string_view name) {
  return Commit(Begin(kDelete, name), "deleting " + std::string(name));
}

bool PreferenceStore::DeleteAll() {
  sqlite3_stmt* statement = statements_[kDeleteAll];
  if (statement) sqlite3_reset(statement);
  return Commit(statement, "deleting every preference");
}

bool PreferenceStore::Flush() {
  if (!db_) return false;
  if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) == SQLITE_OK) return true;
  Report("writing the log into the store file");
  return false;
}

}  // namespace qm
