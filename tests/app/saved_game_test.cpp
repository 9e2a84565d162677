#include <gtest/gtest.h>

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
    score = h.session().screen().targetScore;
    ASSERT_GT(score, 0);
    h.Background();

    const json stored = StoredRecord();
    ASSERT_TRUE(stored.is_object());
    EXPECT_EQ(stored["lastGames"].get<std::vector<int32_t>>(), levels);
    EXPECT_EQ(stored["lastRecord"], score);
    EXPECT_EQ(stored["bestRecord"], score);
    EXPECT_GT(stored["lastTime"].get<double>(), 0);
    EXPECT_TRUE(LogHas("SUMMIT SCRORE TO LB " + std::to_string(score)));
  }
  // Another seed: the cells come from the record, not from the draws.
  GameHarness h(At(data, std::nullopt, 99));
  h.StepFrames(2);
  EXPECT_FALSE(h.game().isGuide);
  EXPECT_EQ(ColumnMajorLevels(h.game()), levels);
  GamePanel& screen = h.session().screen();
  EXPECT_EQ(screen.targetScore, score);
  EXPECT_EQ(screen.nowScore, score);
  EXPECT_EQ(screen.labNow->text(), NumberFormat::Grouped(score));
  EXPECT_EQ(screen.txtBestScore->text(), std::to_string(score));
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

    for (int step = 0; step < GameUser::kGuideDone; ++step) {
      SCOPED_TRACE(step);
      std::vector<ReplayAction::Cell> chain;
      for (const Dot* d : g.guideDot) chain.push_back({static_cast<int32_t>(d->mPos.x), static_cast<int32_t>(d->mPos.y)});
      ASSERT_GE(chain.size(), 2u);
      h.DragCells(chain);
      h.StepSeconds(1.5);
    }
    EXPECT_FALSE(g.isGuide);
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
