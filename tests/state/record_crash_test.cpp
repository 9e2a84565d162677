#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "engine/core/log.h"
#include "engine/services/preference_store.h"
#include "record_fixture.h"
#include "state/game_user.h"
#include "state/storage.h"

namespace qm {
namespace {

constexpr int32_t kCells = 49;

// The record's whole content follows from its score, so a torn write would show.
void Fill(GameUser& user, int64_t score) {
  user.guideStep = 4;
  user.lastRecord = score;
  user.bestRecord = score;
  user.lastTime = static_cast<float>(score) / 4;
  user.lastGames.assign(kCells, 0);
  for (int32_t i = 0; i < kCells; ++i) user.lastGames[static_cast<size_t>(i)] = static_cast<int32_t>((score + i) % 13);
}

bool Consistent(const GameUser& user) {
  const int64_t score = user.lastRecord;
  if (user.guideStep != 4 || user.bestRecord != score || user.lastTime != static_cast<float>(score) / 4) return false;
  if (user.lastGames.size() != static_cast<size_t>(kCells)) return false;
  for (int32_t i = 0; i < kCells; ++i)
    if (user.lastGames[static_cast<size_t>(i)] != (score + i) % 13) return false;
  return true;
}

// Continues the sequence from the stored score, saving one score after the other until killed.
// Writes one byte to `saved` once its first save is done, however slow the machine.
[[noreturn]] void SaveForever(const std::string& dir, int saved) {
  Log::SetEcho(false);
  PreferenceStore store(dir);
  Storage::Init("");
  GameUser user;
  GameUser::ReadFromLocal();
  for (int64_t score = user.lastRecord + 1;; ++score) {
    Fill(user, score);
    GameUser::Save();
    if (saved >= 0) {
      const char byte = 1;
      if (write(saved, &byte, 1) != 1) _exit(3);
      close(saved);
      saved = -1;
    }
  }
}

using RecordCrashTest = RecordFixture;

TEST_F(RecordCrashTest, AProcessKilledWhileSavingLeavesTheOldOrTheNewRecordNeverALostOne) {
  {
    GameUser first;
    Fill(first, 0);
    GameUser::Save();
  }
  Close();  // no database connection may cross the fork

  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<int> waitMs(1, 25);
  int64_t last = 0;
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE(round);
    int saved[2];
    ASSERT_EQ(pipe(saved), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(saved[0]);
      SaveForever(dir().string(), saved[1]);
    }
    close(saved[1]);
    // Killed only once it has saved, then somewhere in the saves that follow.
    char byte = 0;
    const ssize_t got = read(saved[0], &byte, 1);
    close(saved[0]);
    ASSERT_EQ(got, 1) << "the child ended before its first save";
    std::this_thread::sleep_for(std::chrono::milliseconds(waitMs(random)));
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

    Reopen();
    GameUser user;
    ASSERT_TRUE(GameUser::ReadFromLocal());
    EXPECT_TRUE(Consistent(user)) << user.ToJson();
    // Each child saved at least once before it was killed.
    EXPECT_GT(user.lastRecord, last);
    last = user.lastRecord;
    Close();
  }
}

}  // namespace
}  // namespace qm
