#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

struct sqlite3;
struct sqlite3_stmt;

namespace qm {

// Named text and integer preferences in one SQLite file of the data directory.
//
// Every set, delete and delete-all is its own committed transaction (WAL, synchronous=NORMAL):
// it is visible to the next get at once, and a process killed at any moment leaves either the
// old or the new value on disk. Flush only folds the log into the main file.
//
// One table, one value per name, with a type column: the last set of a name decides whether it
// holds a text or an integer; a get of the other type answers its default, HasKey sees both.
// Names and values are bound as statement parameters, never spliced into SQL, and stored byte
// for byte. Use it from one thread.
class PreferenceStore {
 public:
  static constexpr const char* kFileName = "preferences.db";

  // Opens the store file in `dataDir` (see Settings::DataDir), making the directory (mode 0700) when missing, and
  // becomes Main(). A file that is corrupt or not a database is logged, moved aside
  // ("<file>.bad-<unix time>", with its log files) and replaced by a fresh one. When no file can
  // be used (the directory cannot be made, no permission, locked by another program) that is
  // logged, the file is left alone and the store lives in memory for this run.
  explicit PreferenceStore(const std::string& dataDir);
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // Makes each missing folder of `dir` with mode 0700; false with `error` set when that fails.
  static bool MakeDataDirectory(const std::string& dir, std::string& error);

  // The store opened last, until it is destroyed; nullptr when there is none.
  static PreferenceStore* Main() { return main_; }

  std::string GetString(std::string_view name, std::string_view defaultValue = {}) const;
  int64_t GetInt(std::string_view name, int64_t defaultValue = 0) const;
  // False (logged) when the value could not be committed.
  bool SetString(std::string_view name, std::string_view value);
  bool SetInt(std::string_view name, int64_t value);
  // Sets several texts in one transaction: after a crash either all of them or none are new.
  bool SetStrings(std::initializer_list<std::pair<std::string_view, std::string_view>> entries);
  // Runs `body` as one transaction: every set and delete it makes is committed together when it
  // returns true, and none of them when it returns false or a write fails (then false). After a
  // crash either all of them or none are on disk. Not nested.
  bool InTransaction(const std::function<bool()>& body);
  bool HasKey(std::string_view name) const;
  bool DeleteKey(std::string_view name);
  bool DeleteAll();
  // Checkpoints the write-ahead log into the database file.
  bool Flush();

  // The database file; empty while the store lives in memory.
  const std::string& Path() const { return path_; }

 private:
  enum Query { kGetText, kGetInt, kSetText, kSetInt, kHas, kDelete, kDeleteAll, kQueryCount };
  enum class OpenResult { kOk, kBadFile, kFailed };

  OpenResult Open(const std::string& file);
  void Close();
  void OpenInMemory();
  bool Exec(const char* sql) const;
  // The statement of `query`, reset and with `name` bound to ?1.
  sqlite3_stmt* Begin(Query query, std::string_view name) const;
  // Steps a write statement to its end; false (logged) on failure.
  bool Commit(sqlite3_stmt* statement, std::string_view what) const;
  bool BindValue(sqlite3_stmt* statement, std::string_view name, std::string_view value) const;
  void Report(std::string_view what) const;

  static inline PreferenceStore* main_ = nullptr;

  sqlite3* db_ = nullptr;
  std::array<sqlite3_stmt*, kQueryCount> statements_{};
  std::string path_;
  mutable bool writeFailed_ = false;
};

}  // namespace qm
