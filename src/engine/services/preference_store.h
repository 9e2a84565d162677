#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/callback_list.h"

struct sqlite3;
struct sqlite3_stmt;

namespace qm {

// Named text and integer preferences in one SQLite file of the data directory.
//
// Every set, delete and delete-all is its own committed transaction (WAL, synchronous=NORMAL):
// it is visible to the next get at once, and a process killed at any moment leaves either the
// old or the new value on disk. Flush only folds the log into the main file.
//
// A write the file refuses for now (the disk is full, another program locks the file, an I/O
// error) leaves the file as it was; the value is kept in memory, answered by later gets, and
// written with every later change and by RetryIfDue (after 1 s, then twice as long each time, at
// most 30 s) and Flush, all together in one transaction. What keeps the values from the disk is
// Trouble(), and onTrouble hears of it each time it begins.
//
// One table, one value per name, with a type column: the last set of a name decides whether it
// holds a text or an integer; a get of the other type answers its default, HasKey sees both.
// Names and values are bound as statement parameters, never spliced into SQL, and stored byte
// for byte. Use it from one thread.
class PreferenceStore {
 public:
  static constexpr const char* kFileName = "preferences.db";

  // Why values do not reach the disk.
  enum class Trouble {
    None,
    DiskFull,
    InUse,     // another program holds the file locked
    ReadOnly,  // the file or its folder cannot be written (a read-only mount, no permission)
    Failing,   // the file cannot be written for another reason (an I/O error)
  };
  // How long opening waits for another program's lock before giving up on the file.
  static constexpr int kOpenBusyMilliseconds = 5000;

  // Opens the store file in `dataDir` (see Settings::DataDir), making the directory (mode 0700) when missing, and
  // becomes Main(). A file that is corrupt or not a database is logged, moved aside
  // ("<file>.bad-<unix time>", with its log files) and replaced by a fresh one. A file that can
  // be read but not written (a read-only mount, a full disk, locked by another program for longer
  // than kOpenBusyMilliseconds) is read into memory and played with there, and Trouble says why.
  // When no file can be used (the directory cannot be made, no permission) that is logged, the
  // file is left alone and the store lives in memory for this run.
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
  // Writes the values kept in memory, then checkpoints the write-ahead log into the database file.
  bool Flush();
  // Writes the values kept in memory when their next try is due.
  void RetryIfDue();
  // Seconds until the next try of the values kept in memory; 0 when one is due, infinity when
  // none are kept.
  [[nodiscard]] double SecondsToRetry() const;
  // Values kept in memory, not yet on disk.
  [[nodiscard]] size_t Waiting() const { return pending_.size() + (pendingDeleteAll_ ? 1 : 0); }
  [[nodiscard]] Trouble trouble() const { return trouble_; }
  CallbackList<Trouble> onTrouble;

  // The database file; empty while the store lives in memory.
  const std::string& Path() const { return path_; }

 private:
  enum Query { kGetText, kGetInt, kSetText, kSetInt, kHas, kDelete, kDeleteAll, kQueryCount };
  enum class OpenResult { kOk, kBadFile, kFailed, kBusy };
  // A value not yet on disk.
  struct Pending {
    enum class Kind { Text, Integer, Deleted } kind = Kind::Text;
    std::string text;
    int64_t number = 0;
  };

  // `readOnlyCopy`: the file is read into memory and left alone.
  OpenResult Open(const std::string& file, bool readOnlyCopy = false);
  OpenResult Prepare(const std::string& file);
  void Close();
  void OpenInMemory(Trouble why);
  void SetTrouble(Trouble trouble);
  // After a write failed: true when the failure is one that may pass (the value is then kept).
  bool MayPass();
  void Keep(std::string_view name, Pending value);
  void ScheduleRetry();
  // Writes one value now; false (logged) when it could not be committed.
  bool Write(std::string_view name, const Pending& value);
  // A set or delete: written, or kept when it may be written later.
  bool Put(std::string_view name, Pending value);
  // Writes every kept value in one transaction; true when none are left.
  bool WritePending(int busyMilliseconds);
  [[nodiscard]] const Pending* Kept(std::string_view name) const;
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
  bool inTransaction_ = false;
  std::map<std::string, Pending, std::less<>> pending_;
  bool pendingDeleteAll_ = false;
  std::chrono::steady_clock::time_point nextRetry_{};
  std::chrono::milliseconds retryDelay_{0};
  Trouble trouble_ = Trouble::None;
  Trouble openFailure_ = Trouble::None;  // what the last failed open said of the file
};

}  // namespace qm
