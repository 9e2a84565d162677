/*
 * Checks how the player record is written to storage, read back, upgraded and cleared, and how an
 * unfinished game is copied into it. A GameUser makes itself the current instance when
 * constructed, and the static Save and ReadFromLocal work on that one, so tests use block scopes
 * to end one record before the next begins. Storage is the path between two records: Save writes
 * compact JSON, and ReadFromLocal fills the current record or returns false and leaves it as it
 * was. SaveLastGameData takes the board through LastGameLink, which FakeGame implements here.
 */
#include "state/game_user.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "record_fixture.h"
#include "state/last_game_link.h"
#include "state/storage.h"

namespace qm {
namespace {

using json = nlohmann::json;

// Compared as a whole string, so key order, number format and the lack of spaces all matter. A new
// field in the record has to be added here and in the first-start text below.
constexpr const char* kExample =
    R"({"guideStep":4,"alreadyRate":false,"isNoAds":false,"bestRecord":120,"nowTheme":0,"forceTheme":false,)"
    R"("forceChristmas":false,"version":2,"lastGames":[0,1,0,2,0,1],"lastTime":35.5,"lastRecord":120,"dateStr":"",)"
    R"("lastTipTimes":0,"lastTipTimeCount":0,"isNewGame":false})";

// An empty result means that no record is stored, which the tests use to prove that nothing was
// written.
std::string Stored() { return Storage::ReadConfig(Storage::TypeUseInfo, ""); }

using GameUserTest = RecordFixture;

TEST_F(GameUserTest, FirstStartHasNoRecordAndANewPlayer) {
  GameUser user;
  EXPECT_FALSE(GameUser::ReadFromLocal());
  EXPECT_EQ(GameUser::Instance(), &user);
  EXPECT_EQ(user.guideStep, 0);
  // -1 marks that there is no best score yet, which keeps it apart from a best of 0.
  EXPECT_EQ(user.bestRecord, -1);
  EXPECT_TRUE(user.isNewGame);
  // Neither constructing the record nor failing to read one creates an entry; it takes a Save.
  EXPECT_EQ(Stored(), "");
  GameUser::Save();
  EXPECT_EQ(Stored(),
            R"({"guideStep":0,"alreadyRate":false,"isNoAds":false,"bestRecord":-1,"nowTheme":0,"forceTheme":false,)"
            R"("forceChristmas":false,"version":2,"lastGames":[],"lastTime":0.0,"lastRecord":0,"dateStr":"",)"
            R"("lastTipTimes":0,"lastTipTimeCount":0,"isNewGame":true})");
}

TEST_F(GameUserTest, SavedRecordIsTheExactCompactTextAndReadsBackOnTheNextStart) {
  {
    GameUser user;
    user.guideStep = 4;
    user.bestRecord = 120;
    user.lastGames = {0, 1, 0, 2, 0, 1};
    user.lastTime = 35.5f;
    user.lastRecord = 120;
    user.isNewGame = false;
    GameUser::Save();
    EXPECT_EQ(Stored(), kExample);
  }
  // The first record is gone by now, so the values below must come from storage.
  Reopen();
  GameUser user;
  ASSERT_TRUE(GameUser::ReadFromLocal());
  EXPECT_EQ(user.guideStep, 4);
  EXPECT_EQ(user.bestRecord, 120);
  EXPECT_EQ(user.lastGames, (std::vector<int32_t>{0, 1, 0, 2, 0, 1}));
  EXPECT_EQ(user.lastTime, 35.5f);
  EXPECT_EQ(user.lastRecord, 120);
  EXPECT_FALSE(user.isNewGame);
  EXPECT_EQ(user.ToJson(), kExample);
}

TEST_F(GameUserTest, EveryFieldSurvivesARoundTrip) {
  GameUser user;
  user.guideStep = 2;
  user.alreadyRate = true;
  user.isNoAds = true;
  // This is 2^53 + 1. Passing through a double would turn it into 9007199254740992, so it has to
  // stay an integer all the way.
  user.bestRecord = 9007199254740993;  // beyond a double's exact integers
  user.nowTheme = 3;
  user.forceTheme = true;
  user.forceChristmas = true;
  user.lastGames = {61, 0, 17};
  user.lastTime = 0.1f;  // no exact binary form
  user.lastRecord = -5;
  user.dateStr = "2024-12-24 \"é\"";
  user.lastTipTimes = 7;
  user.lastTipTimeCount = 1735000000;
  user.isNewGame = false;
  const std::string text = user.ToJson();
  // Widened to a double, 0.1f would print as 0.10000000149011612; the text must hold the short
  // form that still reads back to the same float.
  EXPECT_NE(text.find(R"("lastTime":0.1,)"), std::string::npos) << text;

  GameUser copy;
  std::string error;
  ASSERT_TRUE(copy.FromJson(text, error)) << error;
  // Comparing the two texts covers each written field at once, including those not checked singly
  // below.
  EXPECT_EQ(copy.ToJson(), text);
  EXPECT_EQ(copy.bestRecord, 9007199254740993);
  EXPECT_EQ(copy.lastTime, 0.1f);
  EXPECT_EQ(copy.dateStr, user.dateStr);
}

TEST_F(GameUserTest, WhatIsWrittenReadsBackAtTheLargestAndSmallestFloats) {
  for (const float time : {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                           std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::min()}) {
    SCOPED_TRACE(time);
    {
      GameUser user;
      user.bestRecord = 777;
      user.isNoAds = true;
      user.lastTime = time;
      GameUser::Save();
    }
    GameUser next;
    ASSERT_TRUE(GameUser::ReadFromLocal());
    // Read into the times the clock can show.
    EXPECT_EQ(next.lastTime, std::clamp(time, 0.0f, GameUser::kMaxPlayTime));
    EXPECT_EQ(next.bestRecord, 777);
    EXPECT_TRUE(next.isNoAds);
  }
  // Beyond what rounds to a float the record is refused, not read as infinity.
  GameUser user;
  std::string error;
  // 3.5e38 is a valid double but lies above the largest float, about 3.4028e38.
  EXPECT_FALSE(user.FromJson(R"({"lastTime":3.5e38})", error));
}

TEST_F(GameUserTest, ARecordOfVersionOneBecomesTwoAndIsSavedAtOnce) {
  json old = json::parse(kExample);
  old["version"] = 1;
  // nlohmann's json sorts its keys when dumped, so this text differs from kExample in order as
  // well as version. The match at the end therefore shows that the record was written anew by its
  // own writer.
  Storage::WriteConfig(Storage::TypeUseInfo, old.dump());
  GameUser user;
  ASSERT_TRUE(GameUser::ReadFromLocal());
  EXPECT_EQ(user.version, 2);
  // Nothing else is converted, and the store already holds the new version.
  EXPECT_EQ(user.bestRecord, 120);
  EXPECT_EQ(Stored(), kExample);
}

TEST_F(GameUserTest, ARecordLackingKeysIsCompletedWithNewRecordValues) {
  // Has some keys missing and one unknown key, extra, which must be ignored and not make the
  // record unreadable.
  Storage::WriteConfig(Storage::TypeUseInfo, R"({"guideStep":4,"bestRecord":900,"lastGames":[3,3],"extra":{"a":1}})");
  GameUser user;
  // Both values differ from those of a new record, so a read that only overwrote the keys it found
  // would leave them behind.
  user.nowTheme = 5;  // what the record in use held before does not leak into the read one
  user.isNewGame = false;
  ASSERT_TRUE(GameUser::ReadFromLocal());
  EXPECT_EQ(user.guideStep, 4);
  EXPECT_EQ(user.bestRecord, 900);
  EXPECT_EQ(user.lastGames, (std::vector<int32_t>{3, 3}));
  EXPECT_EQ(user.nowTheme, 0);
  EXPECT_TRUE(user.isNewGame);
  EXPECT_EQ(user.version, 2);
  EXPECT_EQ(user.lastRecord, 0);
}

TEST_F(GameUserTest, ARecordThatIsNotTheJsonFormReadsAsAbsentAndIsLogged) {
  // Nested far past the JSON depth limit: refused before any tree is built.
  const std::string deep = R"({"lastGames":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
  // Beyond broken JSON, these are valid texts with a wrong type or range: 3000000000 exceeds the
  // int32 maximum of 2147483647, and 1e300 does not fit a float. A single bad field makes the
  // whole record unreadable.
  const std::string bad[] = {
      deep,
      "not json at all",
      R"({"guideStep":4,)",
      "[1,2,3]",
      R"({"guideStep":"4"})",
      R"({"guideStep":3000000000})",
      R"({"bestRecord":1.5})",
      R"({"isNoAds":1})",
      R"({"lastGames":[1,"x"]})",
      R"({"lastGames":{"0":1}})",
      R"({"lastTime":1e300})",
      R"({"dateStr":null})",
  };
  for (const std::string& text : bad) {
    // Shortened because the first text is over 200,000 characters long.
    SCOPED_TRACE(text.substr(0, 40));
    Log::Clear();
    Storage::WriteConfig(Storage::TypeUseInfo, text);
    GameUser user;
    // Not the default of 0, so the check below tells an untouched record from one that was reset.
    user.guideStep = 2;
    EXPECT_FALSE(GameUser::ReadFromLocal());
    EXPECT_EQ(user.guideStep, 2);
    EXPECT_EQ(user.bestRecord, -1);
    EXPECT_TRUE(LogHas("player record: the stored record is not readable")) << Log::Recent().size();
  }
}

// The board and the game screen as the record sees them.
class FakeGame : public LastGameLink {
 public:
  // Registers this object as the source that SaveLastGameData reads. The link refers to this very
  // object, so copying is disabled.
  FakeGame(int32_t columns, int32_t rows) : columns_(columns), rows_(rows) { Link(this); }
  FakeGame(const FakeGame&) = delete;
  FakeGame& operator=(const FakeGame&) = delete;
  bool shown = true;
  bool board = true;
  int64_t score = 0;
  float time = 0;

  bool IsGameScreenShown() const override { return shown; }
  bool HasBoard() const override { return board; }
  int64_t TargetScore() const override { return score; }
  float PlayTime() const override { return time; }
  int32_t Columns() const override { return columns_; }
  int32_t Rows() const override { return rows_; }
  // Each cell's own value, so an index mix-up shows.
  int32_t LevelAt(int32_t x, int32_t y) const override { return x * 10 + y; }

 private:
  int32_t columns_;
  int32_t rows_;
};

TEST_F(GameUserTest, SavingTheUnfinishedGameKeepsScoreTimeAndEveryCellColumnByColumnButNotTheBest) {
  GameUser user;
  user.guideStep = 4;
  user.bestRecord = 250;
  FakeGame game(7, 7);
  game.score = 300;
  game.time = 75.25f;
  user.SaveLastGameData();
  EXPECT_EQ(user.lastRecord, 300);
  // Only the result raises the best, once the game is over.
  EXPECT_EQ(user.bestRecord, 250);
  EXPECT_EQ(user.lastTime, 75.25f);
  ASSERT_EQ(user.lastGames.size(), 49u);
  // Columns follow one another, so the index is x times the number of rows plus y. Cell (1, 1) is
  // at 1 * 7 + 1 = 8 and holds 11.
  for (int32_t x = 0; x < 7; ++x)
    for (int32_t y = 0; y < 7; ++y) EXPECT_EQ(user.lastGames[static_cast<size_t>(x * 7 + y)], x * 10 + y);

  const json stored = json::parse(Stored());
  EXPECT_EQ(stored["lastRecord"], 300);
  EXPECT_EQ(stored["bestRecord"], 250);
  EXPECT_EQ(stored["lastTime"], 75.25);
  EXPECT_EQ(stored["lastGames"].size(), 49u);
  EXPECT_EQ(stored["lastGames"][8], 11);  // (1, 1)

  // A smaller board replaces the whole list.
  FakeGame small(2, 3);
  small.score = 120;
  user.SaveLastGameData();
  EXPECT_EQ(user.bestRecord, 250);
  EXPECT_EQ(user.lastRecord, 120);
  EXPECT_EQ(user.lastTime, 0);
  // Two columns of three rows: x = 0 gives 0, 1, 2 and x = 1 gives 10, 11, 12. The 49 earlier
  // cells are gone.
  EXPECT_EQ(user.lastGames, (std::vector<int32_t>{0, 1, 2, 10, 11, 12}));
}

TEST_F(GameUserTest, NothingIsSavedDuringTheTutorialWithTheScreenHiddenOrWithoutABoard) {
  struct Case {
    const char* what;
    int32_t guideStep;
    bool shown;
    bool board;
    bool source;
  };
  // Each row breaks a single condition and meets the others, so every condition is shown to stop
  // the save by itself. Step 4 is past the tutorial, step 3 still in it.
  const Case cases[] = {
      {"tutorial", 3, true, true, true},
      {"screen hidden", 4, false, true, true},
      {"no board", 4, true, false, true},
      {"nothing to read", 4, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Empties the storage so that the check for an empty record at the end of each case is
    // meaningful.
    Storage::RemoveAllConfig();
    GameUser user;
    user.guideStep = c.guideStep;
    // Recognisable values that a save would overwrite.
    user.lastRecord = 5;
    user.lastGames = {1};
    // Stays empty in the last case, so no game is linked at all.
    std::optional<FakeGame> game;
    if (c.source) {
      game.emplace(3, 3);
      game->score = 300;
      game->shown = c.shown;
      game->board = c.board;
    }
    user.SaveLastGameData();
    EXPECT_EQ(user.lastRecord, 5);
    EXPECT_EQ(user.lastGames, std::vector<int32_t>{1});
    EXPECT_EQ(user.bestRecord, -1);
    EXPECT_EQ(Stored(), "");
  }
}

TEST_F(GameUserTest, ClearingForgetsTheUnfinishedGameInMemoryOnly) {
  GameUser user;
  std::string error;
  ASSERT_TRUE(user.FromJson(kExample, error)) << error;
  // kExample has 0 in both tip fields, so without other values here the checks below would pass
  // even if nothing were cleared.
  user.lastTipTimes = 3;
  user.lastTipTimeCount = 99;
  GameUser::Save();
  const std::string before = Stored();
  user.ClearLastGameData();
  EXPECT_TRUE(user.lastGames.empty());
  EXPECT_EQ(user.lastTime, 0);
  EXPECT_EQ(user.lastRecord, 0);
  EXPECT_EQ(user.lastTipTimes, 0);
  EXPECT_EQ(user.lastTipTimeCount, 0);
  EXPECT_TRUE(user.isNewGame);
  EXPECT_EQ(user.bestRecord, 120);
  EXPECT_EQ(user.guideStep, 4);
  // The stored text still has the unfinished game; a caller who wants it forgotten at the next
  // start must call Save afterwards.
  EXPECT_EQ(Stored(), before);
}

}  // namespace
}  // namespace qm
