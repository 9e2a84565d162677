/*
 * Checks that a game's state survives from one run of the program to the next. Each test plays or
 * plants a state in a harness over a temporary data folder, destroys that harness, then starts a
 * second one on the same folder and looks at what it restored. The folder must therefore outlive
 * both harnesses, and the first must be gone before the second starts. Between the runs the stored
 * JSON record is read directly, so saving and loading are checked separately.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/dot.h"
#include "board/game.h"
#include "engine/core/log.h"
#include "engine/ui/label.h"
#include "engine/ui/scene.h"
#include "engine/ui/view.h"
#include "screens/game_panel.h"
#include "screens/number_format.h"
#include "state/game_user.h"
#include "state/storage.h"
#include "support/board_bot.h"
#include "support/game_harness.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

using json = nlohmann::json;

// One entry per cell, column after column, with -1 for a cell that has no dot. The order must
// match lastGames, since the two vectors are compared directly.
std::vector<int32_t> ColumnMajorLevels(const Game& g) {
  std::vector<int32_t> levels;
  for (const auto& column : g.dots)
    for (const Dot* d : column) levels.push_back(d ? d->numberLevel : -1);
  return levels;
}

// The player record as the preference store holds it; null when none is stored.
json StoredRecord() {
  const std::string text = Storage::ReadConfig(Storage::TypeUseInfo, "");
  return text.empty() ? json() : json::parse(text);
}

bool LogHas(const std::string& part) {
  for (const std::string& line : Log::Recent())
    if (line.find(part) != std::string::npos) return true;
  return false;
}

// Without a guideStep the harness gets no tutorial step from the test, so progress comes from what
// the data folder holds.
GameHarness::Options At(const TempFolder& data, std::optional<int32_t> guideStep = std::nullopt, uint32_t seed = 1) {
  GameHarness::Options o;
  o.dataDir = data.path().string();
  o.guideStep = guideStep;
  o.seed = seed;
  return o;
}

TEST(SavedGameTest, AGameLeftForTheBackgroundContinuesOnTheNextStart) {
  TempFolder data;
  std::vector<int32_t> levels;
  int64_t score = 0;
  {
    GameHarness h(At(data, GameUser::kGuideDone));
    BoardBot bot(h);
    ASSERT_TRUE(bot.Merge());
    ASSERT_TRUE(bot.Settle());
    ASSERT_TRUE(bot.Merge());
    ASSERT_TRUE(bot.Settle());
    EXPECT_TRUE(bot.problems().empty()) << bot.problems().front();
    levels = ColumnMajorLevels(h.game());
    score = h.session().screen().TargetScore();
    ASSERT_GT(score, 0);
    h.Background();

    const json stored = StoredRecord();
    ASSERT_TRUE(stored.is_object());
    EXPECT_EQ(stored["lastGames"].get<std::vector<int32_t>>(), levels);
    EXPECT_EQ(stored["lastRecord"], score);
    EXPECT_EQ(stored["bestRecord"], -1) << "the best waits for the result";
    EXPECT_GT(stored["lastTime"].get<double>(), 0);
    EXPECT_TRUE(LogHas("SUMMIT SCRORE TO LB " + std::to_string(score)));
  }
  // Another seed: the cells come from the record, not from the draws.
  GameHarness h(At(data, std::nullopt, 99));
  h.StepFrames(2);
  EXPECT_FALSE(h.game().isGuide);
  EXPECT_EQ(ColumnMajorLevels(h.game()), levels);
  GamePanel& screen = h.session().screen();
  EXPECT_EQ(screen.TargetScore(), score);
  EXPECT_EQ(screen.clock().Shown(), score);
  EXPECT_EQ(h.LabelText("GamePanel/Top/Score"), NumberFormat::Grouped(score));
  // The stored best is still -1, so the running score already counts as the best here. This label
  // has plain digits, while the score label above is grouped.
  EXPECT_EQ(h.LabelText("GamePanel/Top/Best/Value"), std::to_string(score));
}

// A save of another length (an older board shape, an edited file) is never laid into the board
// shifted: the next start plays a new game from zero, logs why, and stores the record without it.
TEST(SavedGameTest, ASavedGameThatIsNotOneLevelPerCellStartsANewGame) {
  // The board has 7 x 7 = 49 cells: 14 is two whole columns, 48 is one cell short and 56 is one
  // column too many. Two of these are multiples of seven, so checking for whole columns alone
  // would not reject them.
  for (const size_t length : {size_t{14}, size_t{48}, size_t{56}}) {
    SCOPED_TRACE(length);
    TempFolder data;
    {
      GameHarness h(At(data, GameUser::kGuideDone));
      GameUser& user = *GameUser::instance;
      user.lastGames.assign(length, 5);
      user.lastRecord = 640;
      user.lastTime = 75;
      GameUser::Save();
    }
    // Drops earlier lines, so the message looked for below can only come from the second start.
    Log::Clear();
    GameHarness h(At(data, std::nullopt, 99));
    h.StepFrames(2);
    const std::vector<int32_t> levels = ColumnMajorLevels(h.game());
    ASSERT_EQ(levels.size(), 49u);
    // A new game may draw some fives itself, so the count need not be zero. Even the shortest save
    // would bring 14 of them, above the limit.
    EXPECT_LT(std::count(levels.begin(), levels.end(), 5), 10) << "the saved levels stayed out";
    GamePanel& screen = h.session().screen();
    EXPECT_EQ(screen.TargetScore(), 0);
    EXPECT_EQ(h.LabelText("GamePanel/Top/Score"), "0");
    EXPECT_EQ(h.LabelText("GamePanel/Top/Time/Value"), "00:00");
    EXPECT_TRUE(LogHas("the saved game has " + std::to_string(length) + " cells"));
    const json stored = StoredRecord();
    ASSERT_TRUE(stored.is_object());
    EXPECT_EQ(stored["lastGames"], json::array());
    EXPECT_EQ(stored["lastRecord"], 0);
  }
}

TEST(SavedGameTest, TheTutorialSavesNoGameAndIsKeptOnceDone) {
  TempFolder data;
  {
    GameHarness h(At(data));
    Game& g = h.game();
    h.StepFrames(2);
    ASSERT_TRUE(g.isGuide);
    h.Background();
    EXPECT_TRUE(StoredRecord().is_null());
    h.Foreground();

    // Each pass drags the chain for one step. guideDot is read again every time because it changes
    // with the step.
    for (int step = 0; step < GameUser::kGuideDone; ++step) {
      SCOPED_TRACE(step);
      std::vector<ReplayAction::Cell> chain;
      for (const Dot* d : g.guideDot)
        chain.push_back({static_cast<int32_t>(d->mPos.x), static_cast<int32_t>(d->mPos.y)});
      ASSERT_GE(chain.size(), 2u);
      h.DragCells(chain);
      h.StepSeconds(1.5);
    }
    EXPECT_FALSE(g.isGuide);
    // Background was last called before the first step, so the record must have been written as
    // the tutorial advanced.
    const json stored = StoredRecord();
    ASSERT_TRUE(stored.is_object());
    EXPECT_EQ(stored["guideStep"], GameUser::kGuideDone);
  }
  GameHarness h(At(data));
  h.StepFrames(2);
  EXPECT_FALSE(h.game().isGuide);
}

}  // namespace
}  // namespace qm
