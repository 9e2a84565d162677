/*
 * Tests a key-value store kept in an SQLite file, from plain round trips to damaged files, foreign
 * locks and killed writers. Most tests write through one store, then open another on the same
 * folder to see what really reached the disk. Trouble is provoked from outside: by overwriting
 * bytes, by a second SQLite connection holding a lock, or by a forked child that is killed while
 * writing. Log lines are part of what is checked, so tests that look for them clear the log first.
 */
#include "engine/services/preference_store.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

// Reads in binary so that two results can be compared byte for byte; a file that cannot be opened
// gives an empty text.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Looks through the recent lines as a whole, so a line left by an earlier step also counts unless
// the log was cleared in between.
bool LogHas(const std::string& part) {
  const std::vector<std::string> lines = Log::Recent();
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

// Files moved aside in `dir`.
std::vector<fs::path> BadFiles(const fs::path& dir) {
  std::vector<fs::path> found;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    // The write-ahead log and shared-memory files may be moved along with the database; leaving
    // them out makes one damaged store count as one file.
    if (name.find(".bad-") != std::string::npos && name.find("-wal") == std::string::npos &&
        name.find("-shm") == std::string::npos)
      found.push_back(entry.path());
  }
  return found;
}

TEST(PreferenceStoreTest, TextsRoundTripLiterallyAndSurviveReopen) {
  TempFolder folder;
  // The texts with NUL bytes are built with explicit lengths, 10 and 15, because a plain literal
  // would end at the first NUL and the rest would go untested.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"plain", "value"},
      {"empty", ""},
      {"it's", "O'Brien said \"hi\""},
      {"x'); DROP TABLE preference; --", "'; DELETE FROM preference; --"},
      {"%", "_"},
      {"a_b", "%wild%"},
      {"?1", "?2"},
      {"utf8 ğüşçöı 中文 한국어", "значение ✓"},
      {std::string("nul\0inside", 10), std::string("bytes\0after\0nul", 15)},
      {"big", std::string(300000, 'q')},
  };
  {
    PreferenceStore store(folder.path().string());
    for (const auto& [name, value] : cases) EXPECT_TRUE(store.SetString(name, value)) << name;
    for (const auto& [name, value] : cases) {
      EXPECT_TRUE(store.HasKey(name)) << name;
      EXPECT_EQ(store.GetString(name, "default"), value) << name;
    }
  }
  PreferenceStore reopened(folder.path().string());
  for (const auto& [name, value] : cases) EXPECT_EQ(reopened.GetString(name, "default"), value) << name;
  // Wildcards and quotes matched nothing but themselves.
  EXPECT_FALSE(reopened.HasKey("a%"));
  // If stored names were used as patterns, the key "%" saved above would match this name and the
  // next one too.
  EXPECT_FALSE(reopened.HasKey("ab"));
  EXPECT_FALSE(reopened.HasKey("it"));
}

TEST(PreferenceStoreTest, IntegersRoundTripAndTypesStayApart) {
  TempFolder folder;
  // The two extremes fail if a value passes through 32 bits on its way, and the largest also fails
  // if it passes through a double, which cannot hold it exactly.
  const std::vector<int64_t> values = {
      0, 1, -1, 7, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()};
  {
    PreferenceStore store(folder.path().string());
    for (size_t i = 0; i < values.size(); ++i) EXPECT_TRUE(store.SetInt("n" + std::to_string(i), values[i]));

    // One value per name: the last set decides its type, a get of the other type answers its default.
    store.SetInt("LightTip", 3);
    EXPECT_EQ(store.GetString("LightTip", "none"), "none");
    EXPECT_TRUE(store.HasKey("LightTip"));
    store.SetString("LightTip", "3");
    // The text "3" is not turned into a number, even though it would convert cleanly.
    EXPECT_EQ(store.GetInt("LightTip", -5), -5);
    EXPECT_EQ(store.GetString("LightTip"), "3");
    store.SetInt("LightTip", 4);
  }
  PreferenceStore reopened(folder.path().string());
  for (size_t i = 0; i < values.size(); ++i) EXPECT_EQ(reopened.GetInt("n" + std::to_string(i), 99), values[i]);
  EXPECT_EQ(reopened.GetInt("LightTip"), 4);
  EXPECT_EQ(reopened.GetInt("missing", 12), 12);
  EXPECT_EQ(reopened.GetString("missing", "fallback"), "fallback");
  EXPECT_FALSE(reopened.HasKey("missing"));
}

TEST(PreferenceStoreTest, DeleteOneAndDeleteAll) {
  TempFolder folder;
  {
    PreferenceStore store(folder.path().string());
    store.SetString("a", "1");
    store.SetString("b", "2");
    store.SetInt("c", 3);
    store.SetString("a' OR '1'='1", "x");
    // A name made to look like a condition deletes only itself.
    EXPECT_TRUE(store.DeleteKey("a' OR '1'='1"));
    // No key has this name, so the call succeeds without deleting anything; taken as a wildcard it
    // would empty the store and the checks on "b" and "c" would fail.
    EXPECT_TRUE(store.DeleteKey("%"));
    EXPECT_TRUE(store.DeleteKey("a"));
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetString("b"), "2");
    EXPECT_EQ(store.GetInt("c"), 3);
    EXPECT_TRUE(store.DeleteKey("never there"));
  }
  {
    PreferenceStore store(folder.path().string());
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_TRUE(store.HasKey("b"));
    EXPECT_TRUE(store.DeleteAll());
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_FALSE(store.HasKey("c"));
    // Written after the wipe, so the next opening shows that DeleteAll removes what was there and
    // leaves the store usable.
    store.SetString("after", "yes");
  }
  PreferenceStore store(folder.path().string());
  EXPECT_FALSE(store.HasKey("b"));
  EXPECT_FALSE(store.HasKey("c"));
  EXPECT_EQ(store.GetString("after"), "yes");
}

TEST(PreferenceStoreTest, SetStringsWritesAllTogether) {
  TempFolder folder;
  PreferenceStore store(folder.path().string());
  EXPECT_TRUE(store.SetStrings({{"key_x", "v"}, {"key_x_s", "tag"}}));
  EXPECT_EQ(store.GetString("key_x"), "v");
  EXPECT_EQ(store.GetString("key_x_s"), "tag");
  store.SetInt("count", 1);
  // The name holds an integer at this point; SetStrings replaces the type together with the value,
  // as SetString does.
  EXPECT_TRUE(store.SetStrings({{"count", "one"}}));
  EXPECT_EQ(store.GetString("count"), "one");
}

// Several sets and deletes as one: all of them, or (the body says no, or a write fails) none.
TEST(PreferenceStoreTest, ATransactionCommitsAllOrNothing) {
  TempFolder folder;
  PreferenceStore store(folder.path().string());
  store.SetInt("tips", 20);
  store.SetString("order", "PC1");
  EXPECT_TRUE(store.InTransaction([&] { return store.SetInt("tips", 40) && store.DeleteKey("order"); }));
  EXPECT_EQ(store.GetInt("tips"), 40);
  EXPECT_FALSE(store.HasKey("order"));
  store.SetString("order", "PC2");
  // Both changes succeed inside the body, so it is the returned false alone that undoes them.
  EXPECT_FALSE(store.InTransaction([&] {
    store.SetInt("tips", 60);
    store.DeleteKey("order");
    return false;
  }));
  EXPECT_EQ(store.GetInt("tips"), 40);
  EXPECT_EQ(store.GetString("order"), "PC2");
  // Seen from a second connection (another start) the same.
  PreferenceStore again(folder.path().string());
  EXPECT_EQ(again.GetInt("tips"), 40);
  EXPECT_EQ(again.GetString("order"), "PC2");
}

TEST(PreferenceStoreTest, MainIsTheStoreOpenedLast) {
  TempFolder folder;
  // Needs a process with no other store alive, so a test that leaked one would fail here.
  EXPECT_EQ(PreferenceStore::Main(), nullptr);
  {
    PreferenceStore first((folder.path() / "one").string());
    EXPECT_EQ(PreferenceStore::Main(), &first);
    {
      PreferenceStore second((folder.path() / "two").string());
      EXPECT_EQ(PreferenceStore::Main(), &second);
    }
    // The pointer does not fall back to `first`, which is still open: ending the current main
    // store leaves none.
    EXPECT_EQ(PreferenceStore::Main(), nullptr);
  }
  auto older = std::make_unique<PreferenceStore>((folder.path() / "one").string());
  PreferenceStore newer((folder.path() / "two").string());
  // Ending a store that is no longer the main one must leave the pointer to the newer store alone.
  older.reset();
  EXPECT_EQ(PreferenceStore::Main(), &newer);
}

TEST(PreferenceStoreTest, MakesAPrivateDataDirectory) {
  TempFolder folder;
  const fs::path dir = folder.path() / "deep" / "quillomar";
  PreferenceStore store(dir.string());
  ASSERT_TRUE(fs::is_directory(dir));
  struct stat info {};
  ASSERT_EQ(::stat(dir.c_str(), &info), 0);
  // The mask drops the file-type bits that st_mode also carries and keeps the permissions:
  // everything for the owner, nothing for others.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(store.Path(), (dir / PreferenceStore::kFileName).string());
  EXPECT_TRUE(fs::exists(store.Path()));
}

TEST(PreferenceStoreTest, FlushFoldsTheLogIntoTheFile) {
  TempFolder folder;
  PreferenceStore store(folder.path().string());
  // These commits have to leave data in the write-ahead log, or its size of zero after Flush would
  // prove nothing.
  for (int i = 0; i < 50; ++i) store.SetString("entry" + std::to_string(i), std::string(1000, 'a'));
  const fs::path wal = store.Path() + "-wal";
  ASSERT_TRUE(fs::exists(wal));
  EXPECT_GT(fs::file_size(wal), 0u);
  EXPECT_TRUE(store.Flush());
  // Zero bytes takes a checkpoint that truncates the log; an ordinary one copies the pages but
  // leaves the file at its length.
  EXPECT_EQ(fs::file_size(wal), 0u);
  EXPECT_EQ(store.GetString("entry49"), std::string(1000, 'a'));
}

// Each case leaves a damaged store file in the folder.
struct DamagedFile {
  const char* name;
  void (*make)(const fs::path& file);
};

void WriteText(const fs::path& file) {
  std::ofstream(file, std::ios::binary) << std::string(5000, 'x') << "not a database";
}

void WriteRandomBytes(const fs::path& file) {
  // The fixed seed gives the same bytes in each run, so a failure can be repeated.
  std::mt19937 random(7);
  std::string bytes(8192, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xff);
  std::ofstream(file, std::ios::binary) << bytes;
}

void BreakATablePage(const fs::path& file) {
  {
    // The store is closed before the damage is done: SQLite folds the log into the file when the
    // last connection closes, so the pages overwritten below hold the real data.
    PreferenceStore store(file.parent_path().string());
    for (int i = 0; i < 20; ++i) store.SetString("entry" + std::to_string(i), std::string(500, 'v'));
  }
  // Page 1 is the header and schema; the table's pages follow.
  std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
  // With pages of 4096 bytes this is the start of page 2, and the 8192 bytes written cover pages 2
  // and 3. The header on page 1 stays valid, so the file still looks like a database when opened.
  out.seekp(4096);
  out << std::string(4096 * 2, '\x5a');
}

void WriteForeignDatabase(const fs::path& file) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // A healthy database whose table has the expected name but other columns, so the file's
  // integrity alone does not show that it is unusable.
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE preference(other INTEGER)", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

TEST(PreferenceStoreTest, DamagedFileIsMovedAsideAndReplaced) {
  const DamagedFile cases[] = {
      {"text", WriteText},
      {"random bytes", WriteRandomBytes},
      {"broken table page", BreakATablePage},
      {"foreign table", WriteForeignDatabase},
  };
  for (const DamagedFile& damaged : cases) {
    SCOPED_TRACE(damaged.name);
    TempFolder folder;
    const fs::path file = folder.path() / PreferenceStore::kFileName;
    damaged.make(file);
    // Taken before a store touches the file, to compare with the copy moved aside.
    const std::string original = ReadFile(file);
    Log::Clear();
    {
      PreferenceStore store(folder.path().string());
      EXPECT_TRUE(LogHas("is damaged or not a preference store"));
      EXPECT_TRUE(LogHas("moved to"));
      EXPECT_EQ(store.Path(), file.string());
      EXPECT_TRUE(store.SetString("fresh", "start"));
    }
    const std::vector<fs::path> bad = BadFiles(folder.path());
    ASSERT_EQ(bad.size(), 1u);
    EXPECT_TRUE(ReadFile(bad[0]) == original) << "the file moved aside was changed";
    Log::Clear();
    PreferenceStore reopened(folder.path().string());
    EXPECT_EQ(reopened.GetString("fresh"), "start");
    EXPECT_FALSE(LogHas("damaged"));
  }
}

TEST(PreferenceStoreTest, UnusableDirectoryKeepsPreferencesInMemory) {
  TempFolder folder;
  // A regular file stands where the data directory should be, so the directory cannot be made.
  const std::string blocker = folder.Write("a-file", "not a folder");
  Log::Clear();
  PreferenceStore store(blocker);
  EXPECT_TRUE(LogHas("cannot make the data directory"));
  // An empty path is how a store shows that it has no file behind it; writes still succeed, in
  // memory.
  EXPECT_TRUE(store.Path().empty());
  EXPECT_TRUE(store.SetString("name", "kept"));
  EXPECT_EQ(store.GetString("name"), "kept");
  EXPECT_EQ(ReadFile(blocker), "not a folder");
}

// Another program's lock on the store file: a write under way (writers wait, readers do not),
// or an exclusive lock that even readers wait for.
class ForeignLock {
 public:
  enum class Kind { Writing, Exclusive };
  ForeignLock(const std::string& file, Kind kind) {
    EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
    // In write-ahead mode BEGIN EXCLUSIVE by itself keeps out other writers but not readers.
    // Exclusive locking mode, set before the first access, is what shuts out readers, and the
    // SELECT makes the connection really use the file. It names the store's table, so a store must
    // have created the file already.
    const char* sql = kind == Kind::Writing
                          ? "BEGIN IMMEDIATE"
                          : "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT count(*) FROM preference";
    EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
  }
  ~ForeignLock() { Release(); }
  ForeignLock(const ForeignLock&) = delete;
  ForeignLock& operator=(const ForeignLock&) = delete;
  void Release() {
    // Closing the connection rolls back its open transaction and so gives up the lock. The null
    // check lets the destructor run after an explicit Release.
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
  }

 private:
  sqlite3* db_ = nullptr;
};

// Writes the file refuses are kept, read back, told once and written when it lets them in,
// together and in order, with deletes; nothing reaches the file while it is locked.
TEST(PreferenceStoreTest, RefusedWritesAreKeptToldOnceAndWrittenLater) {
  TempFolder folder;
  const std::string file = (folder.path() / PreferenceStore::kFileName).string();
  {
    PreferenceStore first(folder.path().string());
    ASSERT_TRUE(first.SetString("game", "saved"));
    ASSERT_TRUE(first.SetInt("tips", 3));
    ASSERT_TRUE(first.SetString("gone", "soon"));
  }
  // Opened before the lock is taken, so this store has the file in use and meets the lock at its
  // first write.
  PreferenceStore store(folder.path().string());
  std::vector<PreferenceStore::Trouble> heard;
  store.onTrouble.Add(&heard, [&heard](PreferenceStore::Trouble t) { heard.push_back(t); });
  ForeignLock lock(file, ForeignLock::Kind::Writing);
  // False means that the change is not in the file yet, not that it is lost: the reads below
  // already see it.
  EXPECT_FALSE(store.SetString("game", "newer"));
  EXPECT_EQ(store.trouble(), PreferenceStore::Trouble::InUse);
  // Later changes join the kept ones without waiting on the lock again.
  EXPECT_FALSE(store.SetInt("tips", 4));
  EXPECT_FALSE(store.DeleteKey("gone"));
  EXPECT_FALSE(store.SetStrings({{"a", "1"}, {"b", "2"}}));
  // One entry for each changed name: game, tips, the delete of gone, a and b.
  EXPECT_EQ(store.Waiting(), 5u);
  EXPECT_EQ(store.GetString("game"), "newer");
  EXPECT_EQ(store.GetInt("tips"), 4);
  EXPECT_FALSE(store.HasKey("gone"));
  EXPECT_EQ(store.GetString("gone", "default"), "default");
  EXPECT_EQ(store.GetString("b"), "2");
  EXPECT_EQ(heard, std::vector<PreferenceStore::Trouble>{PreferenceStore::Trouble::InUse});
  // A change made of several would be read under the kept values: it waits for them.
  EXPECT_FALSE(store.InTransaction([&] { return store.SetInt("tips", 9); }));
  EXPECT_EQ(store.GetInt("tips"), 4);
  EXPECT_GT(store.SecondsToRetry(), 0);
  EXPECT_FALSE(store.Flush());

  lock.Release();
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(store.Waiting(), 0u);
  EXPECT_EQ(store.trouble(), PreferenceStore::Trouble::None);
  // With nothing waiting there is no retry to plan, which is told as infinity rather than zero.
  EXPECT_TRUE(std::isinf(store.SecondsToRetry()));
  EXPECT_TRUE(store.InTransaction([&] { return store.SetInt("tips", 5); }));
  PreferenceStore reopened(folder.path().string());
  EXPECT_EQ(reopened.GetString("game"), "newer");
  EXPECT_EQ(reopened.GetInt("tips"), 5);
  EXPECT_FALSE(reopened.HasKey("gone"));
  EXPECT_EQ(reopened.GetString("a"), "1");
}

TEST(PreferenceStoreTest, ALockedFileIsReadIntoMemoryAndLeftAsItWas) {
  TempFolder folder;
  const std::string file = (folder.path() / PreferenceStore::kFileName).string();
  {
    PreferenceStore first(folder.path().string());
    ASSERT_TRUE(first.SetString("game", "saved"));
    ASSERT_TRUE(first.DeleteAll() && first.SetString("game", "kept"));
    // Puts the latest values into the main file itself, so that the bytes read next are the
    // complete state.
    ASSERT_TRUE(first.Flush());
  }
  const std::string before = ReadFile(file);
  ForeignLock lock(file, ForeignLock::Kind::Exclusive);
  PreferenceStore store(folder.path().string());
  EXPECT_EQ(store.trouble(), PreferenceStore::Trouble::InUse);
  EXPECT_TRUE(store.Path().empty());
  EXPECT_EQ(store.GetString("game"), "kept");
  // Here a write succeeds although the file is locked, unlike in the test above: the store opened
  // without its file, so memory is where its values live and nothing waits to be written.
  EXPECT_TRUE(store.SetString("game", "this run only"));
  EXPECT_EQ(store.GetString("game"), "this run only");
  EXPECT_TRUE(store.Flush());
  lock.Release();
  EXPECT_EQ(ReadFile(file), before);
}

// A record of a few KB in which every part depends on its counter, so a torn or mixed write
// cannot pass for another record.
std::string Record(int64_t counter) {
  std::string text = "{\"counter\":" + std::to_string(counter) + ",\"cells\":[";
  // Counter 2 gives cells from 62 to 461 and counter 3 from 93 to 492, so a piece of one record
  // inside the other shows when the text is compared.
  for (int i = 0; i < 400; ++i) text += (i ? "," : "") + std::to_string(counter * 31 + i);
  return text + "],\"end\":" + std::to_string(counter) + "}";
}

int64_t CounterOf(const std::string& record) {
  const std::string head = "{\"counter\":";
  // Passing position 0 to rfind makes this a test of the beginning only. A missing record gives
  // -1, and as Record(-1) is not empty the caller's comparison then fails.
  if (record.rfind(head, 0) != 0) return -1;
  return std::atoll(record.c_str() + head.size());
}

// The child: writes records for ever, reporting each counter once all its writes are committed.
[[noreturn]] void WriteUntilKilled(const std::string& dir, int reportFd) {
  // The store is opened here, after the fork, because an SQLite connection must not be carried
  // from a parent into its child.
  PreferenceStore store(dir);
  // Goes on from the last counter committed. If the previous writer died after storing record 8
  // but before counter 8, this one starts from 7 and writes 8 again.
  int64_t counter = store.GetInt("counter", 0);
  const pid_t parent = getppid();
  // The parent's id changes when the parent dies, which ends a child that would otherwise be left
  // writing.
  for (int round = 0; round < 1000000 && getppid() == parent; ++round) {
    ++counter;
    const std::string record = Record(counter);
    const std::string number = std::to_string(counter);
    // The order is what the parent checks: the record first, then the pair in one transaction, the
    // counter last. Whenever the kill comes, the counter is not ahead of the pair, nor the pair
    // ahead of the record.
    if (!store.SetString("record", record) || !store.SetStrings({{"pair_record", record}, {"pair_counter", number}}) ||
        !store.SetInt("counter", counter))
      _exit(3);
    // Regular flushes let a kill also land while the log is being folded into the file.
    if (counter % 16 == 0) store.Flush();
    if (write(reportFd, &counter, sizeof counter) != static_cast<ssize_t>(sizeof counter)) _exit(4);
  }
  // Leaves without running destructors or exit handlers, which in a forked child would be copies
  // of the test program's own.
  _exit(0);
}

TEST(PreferenceStoreTest, KilledWriterLeavesOldOrNewValueNeverLostOrTorn) {
  TempFolder folder;
  const std::string dir = folder.path().string();
  const unsigned seed = std::random_device()();
  // Repeating the seed repeats the delays, though not the exact point at which the kill lands.
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  int64_t before = 0;
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      WriteUntilKilled(dir, fds[1]);
    }
    // The parent must give up its copy of the write end, or the read loop below would never meet
    // the end of the stream.
    close(fds[1]);

    // Kill it at a random moment once it is writing.
    pollfd ready{fds[0], POLLIN, 0};
    // The first report means that at least one full record is committed, so there is something to
    // check after the kill.
    ASSERT_EQ(poll(&ready, 1, 60000), 1);
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 4000));
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    // Waits until the child is really gone, so that its locks are released before the parent opens
    // the same store.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with " << WEXITSTATUS(status);

    int64_t reported = -1;
    int64_t value = 0;
    while (read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) reported = value;
    close(fds[0]);
    // The child started from `before`, so its reports are higher; a lower one would mean that a
    // committed counter was lost between rounds.
    ASSERT_GE(reported, before);

    Log::Clear();
    PreferenceStore store(dir);
    const std::string record = store.GetString("record");
    const int64_t counter = CounterOf(record);
    ASSERT_EQ(record, Record(counter));
    const std::string pairRecord = store.GetString("pair_record");
    const int64_t pairCounter = std::atoll(store.GetString("pair_counter").c_str());
    ASSERT_EQ(pairRecord, Record(pairCounter));
    // Killed after the pair for 8 but before its counter, the child leaves reported 7, last 7,
    // pair 8 and record 8. Killed between the counter and the report, it leaves reported 7 and the
    // others at 8.
    const int64_t last = store.GetInt("counter");
    // Everything reported was committed; at most the next record was under way.
    EXPECT_TRUE(reported <= last && last <= pairCounter && pairCounter <= counter && counter <= reported + 1)
        << reported << " " << last << " " << pairCounter << " " << counter;
    // Opening after a kill is ordinary recovery, so it must not log an error.
    EXPECT_FALSE(LogHas("[error]"));
    before = last;
  }
}

}  // namespace
}  // namespace qm
