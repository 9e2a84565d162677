#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/dot.h"
#include "board/game.h"
#include "engine/core/tween_runner.h"
#include "engine/sdl/frame_image.h"
#include "engine/services/ad_service.h"
#include "engine/services/house_ads.h"
#include "engine/ui/label.h"
#include "engine/ui/scene.h"
#include "engine/ui/view.h"
#include "flow_world.h"
#include "screens/game_panel.h"
#include "screens/number_format.h"
#include "screens/pass_panel.h"
#include "screens/revive_panel.h"
#include "state/game_user.h"
#include "support/board_bot.h"
#include "support/ending_game.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

const std::string kRewardedCard = std::string(SceneRegistry::kKeptName) + "/Ads/Rewarded";

// A start after one that left a game a move from its end, so this game ends within a move or
// two; the house ads have a rewarded video ready.
test::FlowWorld::Options ShortGames(uint32_t seed, const TempFolder& data) {
  EndingGame::Store(data.path().string());
  test::FlowWorld::Options o;
  o.seed = seed;
  o.dataDir = data.path().string();
  return o;
}

// Plays the bot's chains until the board finds no move left and starts its farewell: every dot
// pulsing, the end call due. False when that does not happen.
bool PlayToTheFarewell(test::FlowWorld& w, BoardBot& bot) {
  Game& g = w.game();
  for (int turn = 0; turn < 200; ++turn) {
    if (!bot.FindChain().empty()) {
      if (!bot.Merge()) return false;
    }
    const bool due =
        w.StepUntil([&] { return g.IsInvoking("GameFinish") || (w.Resting() && !bot.FindChain().empty()); }, 120);
    if (!due) return false;
    if (g.IsInvoking("GameFinish")) return true;
  }
  return false;
}

bool AllPulsing(const Game& g) {
  const TweenRunner* tweens = TweenRunner::Main();
  for (const auto& column : g.dots)
    for (const Dot* d : column)
      if (!d || tweens->Count(d->view().Life()) == 0) return false;
  return true;
}

TEST(GameFlowTest, FromTheMenuThroughAGameTheReviveOfferAndTheResultToTheNextGame) {
  const TempFolder data;
  test::FlowWorld w(ShortGames(4, data));
  EXPECT_TRUE(w.Shown("MenuPanel"));
  ASSERT_TRUE(w.StartGame());
  EXPECT_FALSE(w.Shown("MenuPanel"));
  BoardBot bot(w.h);

  ASSERT_TRUE(PlayToTheFarewell(w, bot));
  EXPECT_TRUE(AllPulsing(w.game())) << "every dot pulses its farewell";
  EXPECT_EQ(w.game().status, PLAYSTATUS::RUN);
  ASSERT_TRUE(w.StepUntil([&] { return w.game().status == PLAYSTATUS::STOP; }, 120));
  const int64_t score = w.gamePanel().TargetScore();
  EXPECT_EQ(score, bot.ExpectedScore());
  EXPECT_GT(score, 0);

  // A rewarded video is ready: the revive offer, over the ended game.
  ASSERT_TRUE(AdService::Main()->IsRewardedVideoAvailable());
  ASSERT_TRUE(w.StepUntil([&] { return w.Shown("RevivePanel"); }, 60));
  EXPECT_TRUE(w.Shown("GamePanel"));
  ASSERT_TRUE(w.h.Press("RevivePanel/Card/Close"));

  // The result counts the score up, then unlocks.
  ASSERT_TRUE(w.StepUntil([&] { return w.Shown("PassPanel"); }, 10));
  const PassPanel& pass = *w.ui().passPanel;
  EXPECT_TRUE(pass.isEnd);
  std::vector<std::string> shown;
  for (int i = 0; i < 120 && pass.isEnd; ++i) {
    w.h.StepFrames(1);
    if (shown.empty() || shown.back() != pass.labNow->text()) shown.push_back(pass.labNow->text());
  }
  EXPECT_FALSE(pass.isEnd);
  ASSERT_GE(shown.size(), 3u);
  EXPECT_EQ(shown.front(), "0");
  EXPECT_EQ(shown.back(), NumberFormat::Grouped(score));
  EXPECT_EQ(GameUser::instance->bestRecord, score);
  EXPECT_TRUE(GameUser::instance->lastGames.empty());

  // Continue: a new game from zero.
  ASSERT_TRUE(w.h.Press("PassPanel/Continue"));
  ASSERT_TRUE(w.StepUntil([&] { return w.Shown("GamePanel") && w.Resting(); }, 120));
  EXPECT_FALSE(w.Shown("PassPanel"));
  EXPECT_EQ(w.gamePanel().TargetScore(), 0);
  EXPECT_EQ(w.game().status, PLAYSTATUS::RUN);
  EXPECT_EQ(w.h.LabelText("GamePanel/Top/Best/Value"), std::to_string(score));
  EXPECT_TRUE(bot.problems().empty()) << bot.problems().front();
}

TEST(GameFlowTest, AWatchedHouseAdVideoRevivesAndTheNextEndGoesToTheResult) {
  const TempFolder data;
  test::FlowWorld w(ShortGames(9, data));
  ASSERT_TRUE(w.StartGame());
  BoardBot bot(w.h);
  ASSERT_TRUE(PlayToTheFarewell(w, bot));
  ASSERT_TRUE(w.StepUntil([&] { return w.Shown("RevivePanel"); }, 120));

  ASSERT_TRUE(w.h.Press("RevivePanel/Card/Video"));
  EXPECT_TRUE(w.Shown(kRewardedCard));
  EXPECT_TRUE(w.ui().revivePanel->isInVideo);
  // The house ad's countdown runs out: watched to the end.
  ASSERT_TRUE(w.StepUntil([&] { return !w.Shown(kRewardedCard); }, 10 * 60));
  ASSERT_TRUE(w.StepUntil([&] { return !w.Shown("RevivePanel"); }, 5));
  EXPECT_EQ(w.game().status, PLAYSTATUS::RUN);
  EXPECT_FALSE(w.Shown("PassPanel"));

  // Play goes on on the re-sorted board, to its next end: no second offer.
  bot.Settle();
  const BoardBot::GameReport report = bot.PlayGame({});
  EXPECT_TRUE(report.finished);
  ASSERT_TRUE(w.StepUntil([&] { return w.Shown("PassPanel"); }, 120));
  EXPECT_FALSE(w.Shown("RevivePanel"));
}

// Escape on each screen of the game's flow does what its table says.
TEST(GameFlowTest, TheBackKeyOnEachScreenOfTheFlow) {
  test::QuietAds ads;
  ads.rewarded = true;
  test::FlowWorld w;
  // The menu: nothing.
  w.h.BackKey();
  w.h.StepFrames(2);
  EXPECT_TRUE(w.Shown("MenuPanel"));
  ASSERT_TRUE(w.StartGame());
  // The game screen pauses; the pause resumes.
  w.h.BackKey();
  EXPECT_TRUE(w.Shown("PausePanel"));
  w.h.BackKey();
  ASSERT_TRUE(w.StepUntil([&] { return !w.Shown("PausePanel"); }, 5));
  EXPECT_EQ(w.game().status, PLAYSTATUS::RUN);
  // The revive offer goes on to the result; the result, once counted, to the menu.
  ASSERT_TRUE(w.EndGame());
  ASSERT_TRUE(w.StepUntil([&] { return w.Shown("RevivePanel"); }, 60));
  w.h.BackKey();
  ASSERT_TRUE(w.StepUntil([&] { return w.Shown("PassPanel"); }, 5));
  w.h.BackKey();
  w.h.StepFrames(2);
  EXPECT_TRUE(w.Shown("PassPanel")) << "locked while counting";
  ASSERT_TRUE(w.StepUntil([&] { return !w.ui().passPanel->isEnd; }, 120));
  w.h.BackKey();
  ASSERT_TRUE(w.StepUntil([&] { return w.Shown("MenuPanel"); }, 5));
}

// New dots falling in after a merge show only inside the board: the band of the window just
// above the board keeps its look (snowflakes of the winter theme only lighten it).
TEST(GameFlowTest, RefillDotsShowOnlyOnceTheyAreInsideTheBoard) {
  test::FlowWorld w;
  ASSERT_TRUE(w.StartGame());
  const View& board = w.game().view();
  const Scene& scene = w.h.scene();
  const Vec2 topLeft = scene.RootToScreen(board.ToRoot().Apply({board.RectMin().x, board.RectMax().y}));
  const Vec2 topRight = scene.RootToScreen(board.ToRoot().Apply(board.RectMax()));
  // Under the score.
  const int band = static_cast<int>(0.2f * w.game().cellHeight * scene.Scale());
  const FrameImage before = w.h.engine().LastFrame();
  BoardBot bot(w.h);
  ASSERT_TRUE(bot.Merge());
  int darker = 0;
  for (int frame = 0; frame < 12; ++frame) {
    w.h.StepFrames(1);
    const FrameImage now = w.h.engine().LastFrame();
    for (int y = static_cast<int>(topLeft.y) - band; y < static_cast<int>(topLeft.y) - 2; ++y)
      for (int x = static_cast<int>(topLeft.x); x < static_cast<int>(topRight.x); ++x) {
        const FrameImage::Rgba a = before.Pixel(x, y);
        const FrameImage::Rgba b = now.Pixel(x, y);
        if (b.r + 24 < a.r || b.g + 24 < a.g || b.b + 24 < a.b) ++darker;
      }
  }
  EXPECT_EQ(darker, 0);
}

}  // namespace
}  // namespace qm
