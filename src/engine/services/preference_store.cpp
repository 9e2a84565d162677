/*
 * Keeps named texts and 64-bit integers in one SQLite table, and holds changes in memory while the
 * file cannot be written. The constructor settles on the file itself, a fresh file after moving a
 * damaged one aside, a copy of it in memory, or an empty store in memory. Single changes go
 * through Put and Write; when the file is at fault they land in pending_, and reads ask Kept
 * before the table. WritePending later writes everything waiting in one transaction, started by a
 * due retry, by Flush or by InTransaction. Error codes are read from the connection right after
 * the failing call, before a rollback or close replaces them.
 */
#include "engine/services/preference_store.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <limits>
#include <system_error>

#include "engine/core/log.h"

namespace qm {
namespace {

// How long SQLite itself keeps trying for a lock held elsewhere before a write fails with
// SQLITE_BUSY.
constexpr int kBusyMilliseconds = 2000;
// A later try of kept values is quick: the frame loop waits on it.
constexpr int kRetryBusyMilliseconds = 100;
constexpr std::chrono::milliseconds kFirstRetry{1000};
constexpr std::chrono::milliseconds kLastRetry{30000};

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

// The name alone is the key, so a name has one value of one kind: writing an integer over a text
// replaces it, and the text query then finds no row.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS preference("
    "name TEXT PRIMARY KEY NOT NULL, "
    "kind TEXT NOT NULL CHECK(kind IN ('text', 'integer')), "
    "value NOT NULL) WITHOUT ROWID";

// The files SQLite keeps beside a database in WAL mode.
constexpr const char* kCompanions[] = {"", "-wal", "-shm"};

bool BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  // SQLite takes the length as an int, so a longer text is refused here rather than cut by the
  // cast.
  if (text.size() > static_cast<size_t>(INT_MAX)) return false;
  // A null pointer would bind NULL; the empty text is a value like any other.
  const char* data = text.data() ? text.data() : "";
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's view need not live until the
  // statement runs.
  return sqlite3_bind_text(statement, index, data, static_cast<int>(text.size()), SQLITE_TRANSIENT) == SQLITE_OK;
}

// The text is fetched before its length because fetching may convert the value, and the length
// must be that of the converted form. Using the length also keeps zero bytes inside a text.
std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

// Runs a statement that answers one text row.
bool PragmaText(sqlite3* db, const char* sql, std::string& answer) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return false;
  const bool row = sqlite3_step(statement) == SQLITE_ROW;
  // The answer is copied before finalize, which frees the memory behind the column. Only the first
  // row is read; for an integrity check that is "ok" or the first problem found.
  answer = row ? ColumnText(statement, 0) : std::string();
  sqlite3_finalize(statement);
  return row;
}

bool IsBadFile(int code) {
  // Extended codes carry the primary one in their low byte: 267 (SQLITE_CORRUPT_VTAB) & 0xff is
  // 11, SQLITE_CORRUPT.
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
  // A second move within the same second finds the name taken and goes on to "-1", "-2" and so on.
  for (int n = 1; std::filesystem::exists(target, code); ++n) target = stamp + "-" + std::to_string(n);
  // The main file comes first, so when it cannot be moved its logs are still untouched. The logs
  // keep their suffix after the new name, so SQLite still finds them beside the moved file.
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

using Trouble = PreferenceStore::Trouble;

// What a failed write says about the file; None when it is the value's own fault (too long).
Trouble Classify(int code, int systemError) {
  switch (code & 0xff) {
    case SQLITE_FULL: return Trouble::DiskFull;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return Trouble::InUse;
    case SQLITE_READONLY:
    case SQLITE_PERM: return Trouble::ReadOnly;
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
      // The SQLite code alone says only that reading, writing or opening failed; the system's
      // errno tells a full disk or quota from missing permission.
      if (systemError == ENOSPC || systemError == EDQUOT) return Trouble::DiskFull;
      if (systemError == EROFS || systemError == EACCES || systemError == EPERM) return Trouble::ReadOnly;
      return Trouble::Failing;
    // SQLITE_TOOBIG, for one, ends here: trying the same value again would not help, so MayPass
    // refuses to keep it.
    default: return Trouble::None;
  }
}

const char* TroubleName(Trouble trouble) {
  switch (trouble) {
    case Trouble::DiskFull: return "the disk is full";
    case Trouble::InUse: return "another program holds it";
    case Trouble::ReadOnly: return "it is read-only";
    case Trouble::Failing: return "it fails to write";
    case Trouble::None: break;
  }
  return "no trouble";
}

// The folder or the file cannot be written: a read-only mount, or no permission.
bool ReadOnlyPlace(const std::string& dir, const std::string& file) {
  struct statvfs volume {};
  if (::statvfs(dir.c_str(), &volume) == 0 && (volume.f_flag & ST_RDONLY) != 0) return true;
  // Write permission on the file is not enough: SQLite also creates its journal and log files in
  // the folder.
  if (::access(dir.c_str(), W_OK) != 0) return true;
  // A file that does not exist yet is no obstacle, as opening creates it.
  return ::access(file.c_str(), F_OK) == 0 && ::access(file.c_str(), W_OK) != 0;
}

// `path` as the path of a file: URI, each byte outside the plain ones escaped.
std::string FileUri(const std::string& path) {
  // An unescaped '?' in a path would start the URI's options and '%' an escape. "/a b?" becomes
  // "file:/a%20b%3F", since a space is 0x20 and '?' is 0x3F.
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) != 0 || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri += c;
    } else {
      uri += '%';
      uri += kHex[byte >> 4];
      uri += kHex[byte & 0xf];
    }
  }
  return uri;
}

// A copy in memory of the store `file`, which is not written: read-only, else (a write-ahead
// log cannot be read without its shared-memory file, which cannot be made here) as an immutable
// file. Null, logged, when neither can be read.
sqlite3* ReadIntoMemory(const std::string& file) {
  sqlite3* source = nullptr;
  for (const char* how : {"?mode=ro", "?immutable=1"}) {
    if (source) sqlite3_close(source);
    source = nullptr;
    // Opening alone reads next to nothing, so only the check shows whether this way of opening can
    // really read the file.
    std::string answer;
    if (sqlite3_open_v2((FileUri(file) + how).c_str(), &source, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
            SQLITE_OK &&
        PragmaText(source, "PRAGMA quick_check", answer) && answer == "ok")
      break;
    // Adding 1 skips the '?', so the log says "mode=ro" or "immutable=1".
    Log::Warning(std::string("preferences: ") + file + " cannot be read as " + (how + 1) + ": " +
                 (source ? sqlite3_errmsg(source) : "out of memory"));
    // A failed open usually still hands back a connection, which has to be closed as well.
    if (source) sqlite3_close(source);
    source = nullptr;
  }
  if (!source) return nullptr;
  sqlite3* copy = nullptr;
  bool copied = sqlite3_open_v2(":memory:", &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
  if (copied) {
    sqlite3_backup* backup = sqlite3_backup_init(copy, "main", source, "main");
    // -1 copies all pages in one step, so the copy does not mix states of the source.
    copied = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
    // A backup that was started has to be finished even when its step failed; that is why finish
    // stands to the left of the &&.
    if (backup) copied = sqlite3_backup_finish(backup) == SQLITE_OK && copied;
  }
  if (!copied) Log::Error("preferences: cannot copy " + file + " into memory");
  sqlite3_close(source);
  if (!copied) {
    sqlite3_close(copy);
    return nullptr;
  }
  return copy;
}

}  // namespace

bool PreferenceStore::MakeDataDirectory(const std::string& dir, std::string& error) {
  std::filesystem::path partial;
  // Makes each missing level in turn: "/a/b" tries "/", "/a" and "/a/b", the new ones open to the
  // user alone.
  for (const std::filesystem::path& part : std::filesystem::path(dir)) {
    partial /= part;
    if (::mkdir(partial.c_str(), 0700) == 0 || errno == EEXIST) continue;
    error = std::strerror(errno);
    return false;
  }
  // EEXIST also comes back for an ordinary file of that name, so the end result is checked. An
  // empty `dir` makes nothing and fails here too.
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
    OpenInMemory(errno == EROFS || errno == EACCES || errno == EPERM ? Trouble::ReadOnly : Trouble::Failing);
    return;
  }
  const std::string file = (std::filesystem::path(dataDir) / kFileName).string();
  if (ReadOnlyPlace(dataDir, file)) {
    Log::Warning("preferences: " + file + " cannot be written here; it is read and played with in memory, and " +
                 "nothing of this run is kept");
    // Fails as well when there is no file yet; the run then starts with an empty store in memory.
    if (Open(file, true) != OpenResult::kOk) {
      Log::Error("preferences: cannot read " + file + "; preferences are kept in memory for this run");
      OpenInMemory(Trouble::ReadOnly);
      return;
    }
    SetTrouble(Trouble::ReadOnly);
    return;
  }
  OpenResult result = Open(file);
  if (result == OpenResult::kBadFile) {
    Log::Error("preferences: " + file + " is damaged or not a preference store");
    // Moving aside is tried once. If the fresh file fails too, its result goes through the
    // fallbacks below.
    result = MoveAside(file) ? Open(file) : OpenResult::kFailed;
  }
  if (result == OpenResult::kOk) return;
  // A lock held elsewhere goes by the result alone; otherwise the cause Prepare noted in
  // openFailure_ is used, and Failing stands for one that could not be classified.
  const Trouble why = result == OpenResult::kBusy     ? Trouble::InUse
                      : openFailure_ != Trouble::None ? openFailure_
                                                      : Trouble::Failing;
  // The player goes on with what the file holds, if it can be read; it is left as it is.
  std::error_code code;
  if (std::filesystem::exists(file, code) && Open(file, true) == OpenResult::kOk) {
    Log::Error("preferences: cannot write " + file + "; what it holds is read into memory for this run");
    SetTrouble(why);
    return;
  }
  Log::Error("preferences: cannot use " + file + "; preferences are kept in memory for this run");
  // Last resort: an empty store that gives defaults until something is set in this run.
  OpenInMemory(why);
}

// Values still waiting are not written here; Flush has to be called before to give them a last
// try.
PreferenceStore::~PreferenceStore() {
  Close();
  // A store made later may have taken main_ over, and then it stays.
  if (main_ == this) main_ = nullptr;
}

PreferenceStore::OpenResult PreferenceStore::Open(const std::string& file, bool readOnlyCopy) {
  if (readOnlyCopy) {
    db_ = ReadIntoMemory(file);
    // The name ":memory:" makes Prepare leave path_ empty, so the copy is not mistaken for the
    // file it came from.
    return db_ ? Prepare(":memory:") : OpenResult::kFailed;
  }
  if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    // Report comes before Close because the message is read from the connection.
    Report("cannot open " + file);
    Close();
    return OpenResult::kFailed;
  }
  return Prepare(file);
}

PreferenceStore::OpenResult PreferenceStore::Prepare(const std::string& file) {
  const bool inMemory = file == ":memory:";
  int code = SQLITE_OK;
  // Takes the codes and the message while the connection still exists, then closes it. The result
  // steers the constructor: only kBadFile leads to moving the file aside.
  const auto fail = [&](std::string_view what) {
    code = sqlite3_extended_errcode(db_);
    openFailure_ = Classify(code, sqlite3_system_errno(db_));
    Report(what);
    Close();
    if ((code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED) return OpenResult::kBusy;
    return IsBadFile(code) ? OpenResult::kBadFile : OpenResult::kFailed;
  };
  // Must be on before the first statement, so that a failure carries its detailed code.
  sqlite3_extended_result_codes(db_, 1);
  // Another program's lock may be brief: opening waits longer for it than a write does.
  sqlite3_busy_timeout(db_, kOpenBusyMilliseconds);

  // Check before changing anything, so a file moved aside is left as it was found.
  std::string answer;
  if (!PragmaText(db_, "PRAGMA quick_check", answer)) return fail("cannot read " + file);
  // The check ran but found damage. SQLite reports no error in this case, so the result is given
  // directly instead of through `fail`.
  if (answer != "ok") {
    Log::Error("preferences: " + file + " failed its integrity check");
    Close();
    return OpenResult::kBadFile;
  }
  // Changes nothing when a table of that name exists, whatever its columns; preparing the
  // statements below is what tests the layout.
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
  sqlite3_busy_timeout(db_, kBusyMilliseconds);
  // An empty path_ marks a store in memory; SetTrouble words its message by it.
  path_ = inMemory ? std::string() : file;
  return OpenResult::kOk;
}

// If even this fails, db_ and the statements are null: reads give their defaults and writes answer
// false.
void PreferenceStore::OpenInMemory(Trouble why) {
  if (Open(":memory:") != OpenResult::kOk) Log::Error("preferences: no store at all; nothing is kept");
  SetTrouble(why);
}

// Statements are finalized first, because sqlite3_close refuses a connection that still has some.
// Null statements and a null db_ are fine, so a half-opened store can be closed too.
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

// Describes the latest SQLite call on the connection, so it has to run before another call
// replaces the message.
void PreferenceStore::Report(std::string_view what) const {
  std::string line = "preferences: ";
  line.append(what);
  line += ": ";
  line += db_ ? sqlite3_errmsg(db_) : "out of memory";
  Log::Error(line);
}

// Returns the shared statement ready for its second parameter, or null when the store did not open
// or the name does not fit. Old bindings outlive a reset, so they are cleared apart.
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

// Runs one prepared change. Outside an open transaction SQLite commits it on its own; inside one
// it lasts only if the whole is committed.
bool PreferenceStore::Commit(sqlite3_stmt* statement, std::string_view what) const {
  if (!statement) return false;
  const bool done = sqlite3_step(statement) == SQLITE_DONE;
  if (!done) Report(what);
  // InTransaction looks at this afterwards, so a failed write undoes the whole even if its body
  // ignored the answer.
  if (!done) writeFailed_ = true;
  sqlite3_reset(statement);
  return done;
}

// Null means the table decides. After a waiting DeleteAll followed by SetInt("a", 1), "a" gives
// its waiting 1 and every other name counts as deleted, whatever the file still holds.
const PreferenceStore::Pending* PreferenceStore::Kept(std::string_view name) const {
  static const Pending kDeleted{Pending::Kind::Deleted, {}, 0};
  if (const auto found = pending_.find(name); found != pending_.end()) return &found->second;
  return pendingDeleteAll_ ? &kDeleted : nullptr;
}

std::string PreferenceStore::GetString(std::string_view name, std::string_view defaultValue) const {
  // A waiting integer gives the default here, just as the table's text query finds no row for it.
  if (const Pending* kept = Kept(name))
    return kept->kind == Pending::Kind::Text ? kept->text : std::string(defaultValue);
  std::string value(defaultValue);
  sqlite3_stmt* statement = Begin(kGetText, name);
  if (!statement) return value;
  const int code = sqlite3_step(statement);
  if (code == SQLITE_ROW)
    value = ColumnText(statement, 0);
  else if (code != SQLITE_DONE)
    Report("reading " + std::string(name));
  // Ends the read. A statement left on its row would keep a read transaction open and hinder the
  // checkpoint in Flush.
  sqlite3_reset(statement);
  return value;
}

int64_t PreferenceStore::GetInt(std::string_view name, int64_t defaultValue) const {
  if (const Pending* kept = Kept(name)) return kept->kind == Pending::Kind::Integer ? kept->number : defaultValue;
  int64_t value = defaultValue;
  sqlite3_stmt* statement = Begin(kGetInt, name);
  if (!statement) return value;
  // Asks only for rows of kind 'integer', so a name stored as text gives the default and no
  // conversion is tried.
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

// Only tries the table and keeps nothing for later; Put decides that, and WritePending uses it to
// write waiting values. Deleting a name that is not there succeeds.
bool PreferenceStore::Write(std::string_view name, const Pending& value) {
  const std::string what = (value.kind == Pending::Kind::Deleted ? "deleting " : "writing ") + std::string(name);
  switch (value.kind) {
    case Pending::Kind::Text: {
      sqlite3_stmt* statement = Begin(kSetText, name);
      // The && keeps a statement whose value did not bind from running with NULL in its place.
      return BindValue(statement, name, value.text) && Commit(statement, what);
    }
    case Pending::Kind::Integer: {
      sqlite3_stmt* statement = Begin(kSetInt, name);
      if (statement) sqlite3_bind_int64(statement, 2, value.number);
      return Commit(statement, what);
    }
    case Pending::Kind::Deleted: return Commit(Begin(kDelete, name), what);
  }
  return false;
}

// False means the change is not in the store yet. It may still be waiting in pending_, where reads
// already see it, unless the value itself was at fault or a transaction is open.
bool PreferenceStore::Put(std::string_view name, Pending value) {
  // Behind values still waiting, a change waits with them: written alone it would go first.
  if (!inTransaction_ && Waiting() > 0) {
    Keep(name, std::move(value));
    RetryIfDue();
    // True only when the retry was due and wrote everything, this change included.
    return Waiting() == 0;
  }
  if (Write(name, value)) return true;
  // Inside a transaction nothing is kept: the rollback undoes the other changes, and this one
  // alone would come back later.
  if (!inTransaction_ && MayPass()) Keep(name, std::move(value));
  return false;
}

bool PreferenceStore::SetString(std::string_view name, std::string_view value) {
  return Put(name, {Pending::Kind::Text, std::string(value), 0});
}

bool PreferenceStore::SetInt(std::string_view name, int64_t value) {
  return Put(name, {Pending::Kind::Integer, {}, value});
}

bool PreferenceStore::DeleteKey(std::string_view name) { return Put(name, {Pending::Kind::Deleted, {}, 0}); }

// Writes all entries or none, and when the file is at fault keeps all of them for later. If a name
// comes twice, the later entry wins on either way.
bool PreferenceStore::SetStrings(std::initializer_list<std::pair<std::string_view, std::string_view>> entries) {
  const auto keepAll = [&] {
    for (const auto& [name, value] : entries) Keep(name, {Pending::Kind::Text, std::string(value), 0});
  };
  if (!inTransaction_ && Waiting() > 0) {
    keepAll();
    RetryIfDue();
    return Waiting() == 0;
  }
  // IMMEDIATE takes the write lock at once, so another program's lock shows here and not halfway
  // through the entries.
  if (!db_ || !Exec("BEGIN IMMEDIATE")) {
    Report("starting a write");
    if (!inTransaction_ && MayPass()) keepAll();
    return false;
  }
  bool written = true;
  for (const auto& [name, value] : entries)
    if (written) written = Write(name, {Pending::Kind::Text, std::string(value), 0});
  if (written && !Exec("COMMIT")) {
    Report("committing");
    written = false;
  }
  if (written) return true;
  // Has to be asked before the rollback, whose own result would replace the error code.
  const bool mayPass = !inTransaction_ && MayPass();
  Exec("ROLLBACK");
  if (mayPass) keepAll();
  return false;
}

// Runs `body` between BEGIN and COMMIT; false means none of its changes lasted, and none are kept
// for a retry. `body` must not call InTransaction or SetStrings, since SQLite refuses a BEGIN
// inside an open transaction.
bool PreferenceStore::InTransaction(const std::function<bool()>& body) {
  // Its changes would be read under the waiting values: those go first, or nothing does.
  if (Waiting() > 0 && !WritePending(kBusyMilliseconds)) {
    Log::Error("preferences: earlier values are still not written; a change made of several is not made");
    return false;
  }
  if (!db_ || !Exec("BEGIN IMMEDIATE")) {
    Report("starting a write");
    // Called only to record the trouble: `body` has not run, so there is nothing to keep.
    MayPass();
    return false;
  }
  // Earlier single writes may have left this set, and their failures must not undo this
  // transaction.
  writeFailed_ = false;
  // While set, Put goes straight to the table and keeps nothing, so the rollback covers all that
  // `body` changed.
  inTransaction_ = true;
  const bool done = body();
  inTransaction_ = false;
  // A write that failed inside (a caller that does not look at its answer) fails it all.
  if (!done || writeFailed_) {
    Exec("ROLLBACK");
    return false;
  }
  if (Exec("COMMIT")) return true;
  Report("committing");
  // Records the trouble before the rollback replaces the error code; the changes themselves are
  // given up.
  MayPass();
  Exec("ROLLBACK");
  return false;
}

bool PreferenceStore::HasKey(std::string_view name) const {
  // A waiting value of either kind counts as present, a waiting deletion as absent, even while the
  // table says otherwise.
  if (const Pending* kept = Kept(name)) return kept->kind != Pending::Kind::Deleted;
  sqlite3_stmt* statement = Begin(kHas, name);
  if (!statement) return false;
  const int code = sqlite3_step(statement);
  if (code != SQLITE_ROW && code != SQLITE_DONE) Report("reading " + std::string(name));
  sqlite3_reset(statement);
  return code == SQLITE_ROW;
}

bool PreferenceStore::DeleteAll() {
  const auto keep = [this] {
    // Changes waiting from before would be deleted anyway, so they are dropped. Those made from
    // now on are written after the deletion.
    pending_.clear();
    pendingDeleteAll_ = true;
    ScheduleRetry();
  };
  if (!inTransaction_ && Waiting() > 0) {
    keep();
    RetryIfDue();
    return Waiting() == 0;
  }
  sqlite3_stmt* statement = statements_[kDeleteAll];
  if (statement) sqlite3_reset(statement);
  if (Commit(statement, "deleting every preference")) return true;
  if (!inTransaction_ && MayPass()) keep();
  return false;
}

// Holds one entry per name, the latest. WritePending can therefore write them in any order and
// reach the same end.
void PreferenceStore::Keep(std::string_view name, Pending value) {
  if (const auto found = pending_.find(name); found != pending_.end())
    found->second = std::move(value);
  else
    pending_.emplace(std::string(name), std::move(value));
  ScheduleRetry();
}

void PreferenceStore::ScheduleRetry() {
  // A delay above zero means a retry is already planned; further changes must not push it back.
  if (retryDelay_.count() > 0) return;
  retryDelay_ = kFirstRetry;
  nextRetry_ = std::chrono::steady_clock::now() + retryDelay_;
}

// Tells whether the last failure lies with the file, so that keeping the change makes sense, and
// records the trouble if so. It reads the connection's latest error and so must directly follow
// the failing call.
bool PreferenceStore::MayPass() {
  const Trouble why = Classify(sqlite3_extended_errcode(db_), sqlite3_system_errno(db_));
  if (why == Trouble::None) return false;
  SetTrouble(why);
  return true;
}

void PreferenceStore::SetTrouble(Trouble trouble) {
  // Log and event come once per change of trouble, not once per failed write.
  if (trouble == trouble_) return;
  trouble_ = trouble;
  // Recovery is recorded without a message or event from here.
  if (trouble == Trouble::None) return;
  Log::Error("preferences: " + (path_.empty() ? std::string("the store") : path_) + " cannot be written (" +
             TroubleName(trouble) + "); what changes is kept in memory" +
             (path_.empty() ? std::string(" for this run") : std::string(" and written once it can be")));
  // trouble_ is already set, so a handler that runs into the same trouble again does not set off
  // another event.
  onTrouble.Invoke(trouble);
}

// Writes everything waiting in one transaction. On failure the rollback leaves the file as it was
// and pending_ stays untouched, so the next try starts from the whole set again.
bool PreferenceStore::WritePending(int busyMilliseconds) {
  if (Waiting() == 0) return true;
  if (!db_) return false;
  sqlite3_busy_timeout(db_, busyMilliseconds);
  bool written = Exec("BEGIN IMMEDIATE");
  // The deletion of everything goes first, because the values in pending_ were set after it.
  if (written && pendingDeleteAll_) {
    sqlite3_stmt* statement = statements_[kDeleteAll];
    if (statement) sqlite3_reset(statement);
    written = Commit(statement, "deleting every preference");
  }
  for (auto it = pending_.begin(); written && it != pending_.end(); ++it) written = Write(it->first, it->second);
  if (written) written = Exec("COMMIT");
  Trouble why = Trouble::None;
  if (!written) {
    // Read before ROLLBACK, which would replace the code. For the same reason SetTrouble waits for
    // the outcome.
    why = Classify(sqlite3_extended_errcode(db_), sqlite3_system_errno(db_));
    Exec("ROLLBACK");
  }
  sqlite3_busy_timeout(db_, kBusyMilliseconds);
  if (!written) {
    // The wait doubles with each failure up to the limit: planned at 1 s, it becomes 2, 4, 8 and
    // 16 s, and then 30 s in place of 32.
    retryDelay_ = std::min(std::max(retryDelay_ * 2, kFirstRetry), kLastRetry);
    nextRetry_ = std::chrono::steady_clock::now() + retryDelay_;
    if (why != Trouble::None) SetTrouble(why);
    return false;
  }
  // The count has to be taken before the list is cleared.
  Log::Info("preferences: " + std::to_string(Waiting()) + " values kept in memory are written to " + path_);
  pending_.clear();
  pendingDeleteAll_ = false;
  // Zero lets ScheduleRetry plan anew, starting from the short first delay.
  retryDelay_ = std::chrono::milliseconds(0);
  SetTrouble(Trouble::None);
  return true;
}

void PreferenceStore::RetryIfDue() {
  // Does nothing before the planned time, so a burst of changes does not wait on a locked file
  // each time.
  if (Waiting() > 0 && std::chrono::steady_clock::now() >= nextRetry_) WritePending(kRetryBusyMilliseconds);
}

// Infinity when nothing waits, 0 when a retry is overdue; a caller can use it as the longest time
// to sleep before RetryIfDue.
double PreferenceStore::SecondsToRetry() const {
  if (Waiting() == 0) return std::numeric_limits<double>::infinity();
  const auto left = nextRetry_ - std::chrono::steady_clock::now();
  return std::max(0.0, std::chrono::duration<double>(left).count());
}

bool PreferenceStore::Flush() {
  if (!db_) return false;
  if (!WritePending(kBusyMilliseconds)) {
    Log::Error("preferences: " + std::to_string(Waiting()) + " values are still not written to " + path_ +
               "; what it held before is kept there");
    return false;
  }
  // Moves the write-ahead log into the main file and empties the log. The values are committed by
  // now, so a failure here leaves them in the log and does not lose them.
  if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) == SQLITE_OK) return true;
  Report("writing the log into the store file");
  return false;
}

}  // namespace qm
