#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/game.h"
#include "state/game_user.h"
#include "state/reward_scriptable_object.h"
#include "support/board_bot.h"
#include "support/game_harness.h"

namespace qm {
namespace {

struct BotCase {
  const char* name;
  uint32_t seed;
  // The window; drawing is most of a frame's cost, and a small window draws the same layout.
  int width;
  int height;
  // Games played one after another on the same board; the first starts with the tutorial.
  int games;
};

void PrintTo(const BotCase& c, std::ostream* os) { *os << c.name; }

class BoardBotPlay : public ::testing::TestWithParam<BotCase> {};

// Whole games through the touch path: the tutorial, then light, remove, undo and a revive along
// the way, with every rule the bot knows checked after every move.
TEST_P(BoardBotPlay, CompleteGamesWithTheTutorialTipsUndoAndRevive) {
  const BotCase& c = GetParam();
  GameHarness::Options options;
  options.seed = c.seed;
  options.width = c.width;
  options.height = c.height;
  options.guideStep = 0;
  GameHarness harness(options);
  RewardScriptableObject& tips = harness.session().tips();
  tips.SetTipRemoveCount(40);
  tips.SetTipUndoCount(40);
  BoardBot bot(harness);
  ASSERT_TRUE(harness.game().isGuide);

  BoardBot::Plan plan;
  plan.lightEvery = 7;
  plan.removeEvery = 9;
  plan.undoEvery = 4;
  plan.revives = 1;
  plan.timeScale = 3;
  BoardBot::GameReport total;
  for (int game = 0; game < c.games; ++game) {
    SCOPED_TRACE("game " + std::to_string(game));
    const BoardBot::GameReport r = bot.PlayGame(plan);
    EXPECT_TRUE(r.finished) << r.turns << " turns";
    EXPECT_EQ(r.revives, 1);
    EXPECT_EQ(r.score, bot.ExpectedScore());
    EXPECT_EQ(harness.game().status, PLAYSTATUS::STOP);
    total.merges += r.merges;
    total.lights += r.lights;
    total.removals += r.removals;
    total.undos += r.undos;
    if (game + 1 < c.games) {
      ASSERT_TRUE(bot.NewGame());
      EXPECT_FALSE(harness.game().isGuide);
      EXPECT_EQ(harness.game().status, PLAYSTATUS::RUN);
    }
  }
  EXPECT_EQ(harness.session().user().guideStep, GameUser::kGuideDone);
  EXPECT_GT(total.merges, 0);
  EXPECT_GT(total.lights, 0);
  EXPECT_GT(total.removals, 0);
  EXPECT_GT(total.undos, 0);
  EXPECT_EQ(tips.tipRemoveCount(), 40 - total.removals);
  EXPECT_EQ(bot.problems(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Games, BoardBotPlay,
                         ::testing::Values(BotCase{"OneGame", 7, 135, 240, 1},
                                           BotCase{"TwoGamesInARow", 12, 135, 240, 2},
                                           // A squat window: four rows.
                                           BotCase{"FourRows", 31, 240, 240, 1}),
                         [](const ::testing::TestParamInfo<BotCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace qm
