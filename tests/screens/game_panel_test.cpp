/*
 * Plays the game screen from the outside: the tests press views by their path, step frames and
 * read labels, statuses, stocks and log lines, while a few at the top check plain functions for
 * time, score steps and number grouping. A FlowWorld holds the running program, StartGame brings
 * up the board, and StepUntil waits for a change that takes several frames. The player record, the
 * tip stock and the sound system are reached through static instances, so a test changes them only
 * after its FlowWorld exists.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/replay/replay_action.h"
#include "board/dot.h"
#include "board/game.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/view.h"
#include "flow_world.h"
#include "screens/game_panel.h"
#include "screens/number_format.h"
#include "screens/sound/audio_system.h"
#include "screens/utils.h"
#include "state/game_user.h"
#include "state/reward_scriptable_object.h"
#include "support/board_bot.h"
#include "support/log_lines.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

constexpr const char* kLight = "GamePanel/Bottom/Light/Button";
constexpr const char* kRemove = "GamePanel/Bottom/Remove/Button";
constexpr const char* kUndo = "GamePanel/Bottom/Undo/Button";
constexpr const char* kCancel = "GamePanel/Bottom/Cancel";
constexpr const char* kShop = "GamePanel/Shop";
constexpr const char* kRestingIndicator = "GamePanel/Bottom/Light/TipStatus0";
constexpr const char* kCallingIndicator = "GamePanel/Bottom/Light/TipStatus1";
constexpr const char* kCooldown = "GamePanel/Bottom/Light/TipCount";

TEST(GamePanelTime, MinutesAndSecondsWithTwoDigitMinutesBelowTenMinutes) {
  const struct {
    float seconds;
    const char* text;
  } cases[] = {
      {0, "00:00"},      {59.99f, "00:59"}, {65.7f, "01:05"}, {75.2f, "01:15"},
      {599.9f, "09:59"}, {600, "10:00"},    {754, "12:34"},   {6000, "100:00"},
  };
  // The cast drops the fraction, so 59.99 becomes 59 and reads 00:59 rather than 01:00. Minutes do
  // not roll over into hours: 6000 s is 100 minutes and reads 100:00.
  for (const auto& c : cases) EXPECT_EQ(ScoreClock::TimeText(static_cast<int32_t>(c.seconds)), c.text) << c.seconds;
  // The tip countdown takes whole seconds left.
  EXPECT_EQ(ScoreClock::TimeText(90), "01:30");
  EXPECT_EQ(ScoreClock::TimeText(3599), "59:59");
}

// Each step adds a fifth of the remaining difference in whole numbers. From 58 the difference is
// 42, a fifth is 8, so 66 comes next; at 91 the difference is 9, a fifth is 1, and the counter
// jumps to 100.
TEST(GamePanelCounter, StepsAFifthOfTheWayAndSnapsWhenAStepWouldBeOneOrLess) {
  std::vector<int64_t> shown;
  // Ends only when the target itself is reached: without the final snap a difference below 5 would
  // give a step of 0 and the loop would not finish.
  for (int64_t now = 0; now != 100;) shown.push_back(now = ScoreClock::CounterStep(now, 100));
  EXPECT_EQ(shown, (std::vector<int64_t>{20, 36, 48, 58, 66, 72, 77, 81, 84, 87, 89, 91, 100}));
  // Below a difference of 10 the step is 1 or less: the target at once.
  EXPECT_EQ(ScoreClock::CounterStep(0, 9), 9);
  EXPECT_EQ(ScoreClock::CounterStep(0, 10), 2);
  EXPECT_EQ(ScoreClock::CounterStep(100, 100), 100);
  // Undo takes the score back down the same way.
  EXPECT_EQ(ScoreClock::CounterStep(100, 40), 88);
  // The rule looks at the size of the difference, not its sign: from 100 to 40 the step is -60 / 5
  // = -12, giving 88, while from 45 the step of -1 lands on the target.
  EXPECT_EQ(ScoreClock::CounterStep(45, 40), 40);
}

TEST(NumberFormatTest, GroupsThreeDigitsWithTheLanguagesSeparator) {
  EXPECT_EQ(NumberFormat::Grouped(0, Language::English), "0");
  EXPECT_EQ(NumberFormat::Grouped(999, Language::English), "999");
  EXPECT_EQ(NumberFormat::Grouped(1234, Language::English), "1,234");
  EXPECT_EQ(NumberFormat::Grouped(12345678, Language::Korean), "12,345,678");
  EXPECT_EQ(NumberFormat::Grouped(-1234567, Language::English), "-1,234,567");
  EXPECT_EQ(NumberFormat::Grouped(1234, Language::Turkish), "1.234");
  EXPECT_EQ(NumberFormat::Grouped(1234, Language::French), "1\u202F234");
  EXPECT_EQ(NumberFormat::Grouped(1234, Language::Russian), "1\u00A0234");
  EXPECT_EQ(NumberFormat::Plain(1234), "1234");
}

// The shown score, a frame at a time, after the board raised the target.
TEST(GamePanelScreen, CountsTheScoreUpAFrameAtATimeAndTheBestFollowsOnceReached) {
  test::FlowWorld w;
  GameUser::instance->bestRecord = 50;
  ASSERT_TRUE(w.StartGame());
  GamePanel& panel = w.gamePanel();
  EXPECT_EQ(w.h.LabelText("GamePanel/Top/Score"), "0");
  EXPECT_EQ(w.h.LabelText("GamePanel/Top/Best/Value"), "50");
  panel.SetTargetScore(100);
  std::vector<std::string> scores;
  std::vector<std::string> bests;
  for (int i = 0; i < 14; ++i) {
    w.h.StepFrames(1);
    scores.push_back(w.h.LabelText("GamePanel/Top/Score"));
    bests.push_back(w.h.LabelText("GamePanel/Top/Best/Value"));
  }
  EXPECT_EQ(scores, (std::vector<std::string>{"20", "36", "48", "58", "66", "72", "77", "81", "84", "87", "89", "91",
                                              "100", "100"}));
  // The best holds at 50 while the shown score is 20, 36 and 48, and moves with it from 58 on. It
  // follows the counting label, not the target of 100 set at once.
  EXPECT_EQ(bests, (std::vector<std::string>{"50", "50", "50", "58", "66", "72", "77", "81", "84", "87", "89", "91",
                                             "100", "100"}));
  // Grouped in the current language.
  panel.SetTargetScore(1234);
  // The way from 100 to 1234 takes 24 frames by the same rule, so 30 leave some room.
  w.h.StepFrames(30);
  EXPECT_EQ(w.h.LabelText("GamePanel/Top/Score"), "1,234");
  EXPECT_EQ(w.h.LabelText("GamePanel/Top/Best/Value"), "1234");
}

TEST(GamePanelScreen, ANewPlayerSeesABestOfZero) {
  test::FlowWorld w;
  ASSERT_EQ(GameUser::instance->bestRecord, -1);
  ASSERT_TRUE(w.StartGame());
  EXPECT_EQ(w.h.LabelText("GamePanel/Top/Best/Value"), "0");
}

TEST(GamePanelScreen, ASavedGameContinuesWithItsScoreAndPlayTime) {
  // Declared outside the inner block so that the folder outlives the first world and the second
  // one can read what it stored.
  TempFolder data;
  std::vector<int32_t> levels;
  {
    test::FlowWorld::Options o;
    o.dataDir = data.path().string();
    test::FlowWorld w(o);
    ASSERT_TRUE(w.StartGame());
    GamePanel& panel = w.gamePanel();
    panel.SetTargetScore(1234);
    // Some play time has already passed since the start, so only the rest up to 75.2 s is stepped;
    // the restored clock then reads 01:15.
    w.h.StepSeconds(75.2 - panel.clock().PlayTime());
    for (const auto& column : w.game().dots)
      for (const Dot* d : column) levels.push_back(d->numberLevel);
    w.h.Background();
    EXPECT_TRUE(test::LogHas("SUMMIT SCRORE TO LB 1234"));
  }
  test::FlowWorld::Options o;
  o.dataDir = data.path().string();
  // A seed of its own: equal levels below then come from the saved board, not from the same board
  // dealt twice.
  o.seed = 99;
  test::FlowWorld w(o);
  ASSERT_TRUE(w.h.Press("MenuPanel/Start"));
  ASSERT_TRUE(w.StepUntil([&] { return w.Shown("GamePanel"); }, 10));
  EXPECT_EQ(w.h.LabelText("GamePanel/Top/Score"), "1,234");
  EXPECT_EQ(w.h.LabelText("GamePanel/Top/Time/Value"), "01:15");
  EXPECT_EQ(w.h.LabelText("GamePanel/Top/Best/Value"), "1234");
  std::vector<int32_t> restored;
  // An empty cell is noted as -1, so a dot lost in the restore fails the comparison instead of
  // being read through a null pointer.
  for (const auto& column : w.game().dots)
    for (const Dot* d : column) restored.push_back(d ? d->numberLevel : -1);
  EXPECT_EQ(restored, levels);
}

TEST(GamePanelScreen, PauseStopsThePlayTimeAndTheBackKeyPausesAndResumes) {
  test::FlowWorld w;
  ASSERT_TRUE(w.StartGame());
  GamePanel& panel = w.gamePanel();
  ASSERT_TRUE(w.h.Press("GamePanel/Top/Pause"));
  EXPECT_TRUE(w.Shown("PausePanel"));
  EXPECT_TRUE(w.Shown("GamePanel")) << "the pause is an overlay";
  EXPECT_EQ(w.game().status, PLAYSTATUS::STOP);
  const float paused = panel.clock().PlayTime();
  w.h.StepSeconds(1);
  EXPECT_EQ(panel.clock().PlayTime(), paused);
  ASSERT_TRUE(w.h.Press("PausePanel/Card/Resume"));
  ASSERT_TRUE(w.StepUntil([&] { return !w.Shown("PausePanel"); }, 5));
  EXPECT_EQ(w.game().status, PLAYSTATUS::RUN);
  w.h.StepSeconds(1);
  EXPECT_NEAR(panel.clock().PlayTime(), paused + 1, 0.05f);

  // Escape pauses; Escape again resumes and does not pause anew.
  w.h.BackKey();
  EXPECT_TRUE(w.Shown("PausePanel"));
  EXPECT_EQ(w.game().status, PLAYSTATUS::STOP);
  w.h.BackKey();
  ASSERT_TRUE(w.StepUntil([&] { return !w.Shown("PausePanel"); }, 5));
  EXPECT_EQ(w.game().status, PLAYSTATUS::RUN);
  EXPECT_FALSE(panel.isEnd);
}

TEST(GamePanelScreen, GoingToTheBackgroundWhilePausedSavesNothingMore) {
  test::FlowWorld w;
  ASSERT_TRUE(w.StartGame());
  w.h.Background();
  w.h.Foreground();
  const size_t saved = test::LogLinesWith("SUMMIT SCRORE TO LB");
  // Makes sure that leaving the running game does write the line; otherwise the equality below
  // would also hold for 0 and 0.
  EXPECT_GE(saved, 1u);
  ASSERT_TRUE(w.h.Press("GamePanel/Top/Pause"));
  w.h.Background();
  EXPECT_EQ(test::LogLinesWith("SUMMIT SCRORE TO LB"), saved);
}

TEST(GamePanelScreen, ATipCooldownShowsItsTimeLeftInsteadOfTheIndicator) {
  test::FlowWorld w;
  ASSERT_TRUE(w.StartGame());
  EXPECT_TRUE(w.Shown(kRestingIndicator));
  EXPECT_FALSE(w.Shown(kCallingIndicator));
  EXPECT_EQ(w.h.LabelText(kCooldown), "");
  // The field holds the moment at which the cooldown ends, in seconds, not a count. 90 s from now
  // reads 01:30, or 01:29 after a tick.
  GameUser::instance->lastTipTimeCount = utils::CurrentSeconds() + 90;
  w.h.StepFrames(1);
  // The clock may tick between the two reads.
  const std::string cooldown = w.h.LabelText(kCooldown);
  EXPECT_TRUE(cooldown == "01:30" || cooldown == "01:29") << cooldown;
  EXPECT_FALSE(w.Shown(kRestingIndicator));
  EXPECT_FALSE(w.Shown(kCallingIndicator));
  GameUser::instance->lastTipTimeCount = utils::CurrentSeconds() - 1;
  w.h.StepFrames(1);
  EXPECT_EQ(w.h.LabelText(kCooldown), "");
  EXPECT_TRUE(w.Shown(kRestingIndicator));
}

TEST(GamePanelTips, AnEmptyStockOpensTheShopAndTheBoardIsLeftAlone) {
  test::FlowWorld w;
  ASSERT_TRUE(w.StartGame());
  BoardBot bot(w.h);
  // Gives the undo tip a move to take back. With none, pressing it does nothing and the shop would
  // stay closed.
  ASSERT_TRUE(bot.Merge());
  ASSERT_TRUE(bot.Settle());
  ASSERT_TRUE(w.game().undoDotList);
  const size_t before = test::LogLinesWith("Open Shop Pannel");
  for (const char* tip : {kLight, kRemove, kUndo}) {
    SCOPED_TRACE(tip);
    ASSERT_TRUE(w.h.Press(tip));
    EXPECT_TRUE(w.Shown(kShop));
    EXPECT_EQ(w.root().Find(std::string(kShop) + "/Card/Title")->GetComponent<Label>()->text(), "Shop");
    ASSERT_TRUE(w.h.Press(std::string(kShop) + "/Card/Close"));
    EXPECT_FALSE(w.Shown(kShop));
  }
  EXPECT_EQ(test::LogLinesWith("Open Shop Pannel"), before + 3);
  EXPECT_EQ(w.game().tipStatus, TIPSTATUS::NONE);
  EXPECT_TRUE(w.game().undoDotList);
  EXPECT_EQ(RewardScriptableObject::instance->tipLightCount(), 0);
  // gtest evaluates the streamed message only on a failure, so front() is not called on an empty
  // list.
  EXPECT_TRUE(bot.problems().empty()) << bot.problems().front();
}

TEST(GamePanelTips, EachTipIsChargedAndTheRemoveTipShowsOnlyItsCancel) {
  test::FlowWorld::Options o;
  o.tips = 1;
  test::FlowWorld w(o);
  ASSERT_TRUE(w.StartGame());
  RewardScriptableObject& stock = *RewardScriptableObject::instance;
  const auto count = [&](const char* tip) {
    return w.root().Find(std::string(tip) + "/Count/Value")->GetComponent<Label>()->text();
  };
  EXPECT_EQ(count(kLight), "1");

  // Undo with nothing to take back: no sound, no shop, nothing charged.
  const size_t effects = AudioSystem::instance.sfxs.size();
  ASSERT_TRUE(w.h.Press(kUndo));
  EXPECT_EQ(AudioSystem::instance.sfxs.size(), effects);
  EXPECT_FALSE(w.Shown(kShop));
  EXPECT_EQ(stock.tipUndoCount(), 1);

  // The light tip is charged by the press itself, while the remove tip further down is charged
  // only when a dot is taken.
  ASSERT_TRUE(w.h.Press(kLight));
  EXPECT_EQ(w.game().tipStatus, TIPSTATUS::LIGHT);
  EXPECT_EQ(stock.tipLightCount(), 0);
  EXPECT_EQ(count(kLight), "0");

  // Pressed while the light tip still runs: the status moves straight to REMOVE, and the cancel
  // button takes the place of all three tip buttons.
  ASSERT_TRUE(w.h.Press(kRemove));
  EXPECT_EQ(w.game().tipStatus, TIPSTATUS::REMOVE);
  for (const char* tip : {kLight, kRemove, kUndo}) EXPECT_FALSE(w.Shown(tip)) << tip;
  EXPECT_TRUE(w.Shown(kCancel));
  ASSERT_TRUE(w.h.Press(kCancel));
  EXPECT_EQ(w.game().tipStatus, TIPSTATUS::NONE);
  for (const char* tip : {kLight, kRemove, kUndo}) EXPECT_TRUE(w.Shown(tip)) << tip;
  EXPECT_FALSE(w.Shown(kCancel));
  EXPECT_EQ(stock.tipRemoveCount(), 1);

  // The board takes the remove tip with the dot, and the undo tip when it comes back.
  const int32_t level = w.game().dots[0][0]->numberLevel;
  ASSERT_TRUE(w.h.Press(kRemove));
  w.h.TapCell(0, 0);
  ASSERT_TRUE(w.StepUntil([&] { return w.Resting(); }, 120));
  EXPECT_EQ(stock.tipRemoveCount(), 0);
  EXPECT_TRUE(w.Shown(kRemove));
  EXPECT_FALSE(w.Shown(kCancel));
  EXPECT_EQ(count(kRemove), "0");
  ASSERT_TRUE(w.h.Press(kUndo));
  ASSERT_TRUE(w.StepUntil([&] { return w.Resting(); }, 120));
  EXPECT_EQ(stock.tipUndoCount(), 0);
  EXPECT_EQ(w.game().dots[0][0]->numberLevel, level);
  EXPECT_EQ(count(kUndo), "0");
}

TEST(GamePanelTips, TheTutorialTakesNoTip) {
  test::FlowWorld::Options o;
  o.guideStep = 0;
  // A stock of 1 tells a refused press from an empty stock, which would open the shop.
  o.tips = 1;
  test::FlowWorld w(o);
  ASSERT_TRUE(w.h.Press("MenuPanel/Start"));
  ASSERT_TRUE(w.StepUntil([&] { return w.Shown("GamePanel"); }, 10));
  w.h.StepFrames(30);
  EXPECT_TRUE(w.Shown("GamePanel/Top/Guide"));
  EXPECT_FALSE(w.Shown("GamePanel/Top/Score"));
  for (const char* tip : {kLight, kRemove}) ASSERT_TRUE(w.h.Press(tip));
  EXPECT_EQ(w.game().tipStatus, TIPSTATUS::NONE);
  EXPECT_EQ(RewardScriptableObject::instance->tipLightCount(), 1);
  EXPECT_FALSE(w.Shown(kShop));
}

// The end of a game without a rewarded video to pay for a revive: the picture, the interstitial
// and the result, 0.6 s after the board's end.
TEST(GamePanelEnd, TheEndTakesThePictureAndReachesTheResultInAboutSixTenthsOfASecond) {
  test::QuietAds ads;
  test::FlowWorld w;
  ASSERT_TRUE(w.StartGame());
  Game& g = w.game();
  // Fills the board with levels that are all different, x * cellSizeY + y: with a cellSizeY of 5,
  // column 0 would hold 0 to 4 and column 1 would start at 5. No two equal dots are left to begin
  // a chain, so CheckEnd finds the game over.
  for (int x = 0; x < g.cellSizeX; ++x)
    for (int y = 0; y < g.cellSizeY; ++y) g.dots[x][y]->UpdateNumLevel(x * g.cellSizeY + y);
  const std::string picture = utils::ShareImagePath();
  // A picture from an earlier run would satisfy the check below. Removing a file that does not
  // exist is no error.
  std::filesystem::remove(picture);
  g.CheckEnd();
  ASSERT_TRUE(w.StepUntil([&] { return g.status == PLAYSTATUS::STOP; }, 180));
  EXPECT_TRUE(w.gamePanel().isEnd);
  int frames = 0;
  while (!w.Shown("PassPanel") && frames < 120) {
    w.h.StepFrames(1);
    ++frames;
  }
  // 0.6 s is 36 frames at 60 a second; the check accepts 35 to 39.
  EXPECT_NEAR(frames, 37, 2);
  EXPECT_FALSE(w.Shown("GamePanel"));
  EXPECT_FALSE(w.Shown("RevivePanel"));
  EXPECT_EQ(ads.interstitialsAsked, 1);
  EXPECT_TRUE(std::filesystem::is_regular_file(picture)) << picture;
  EXPECT_NE(picture.find("/CacheData/share.png"), std::string::npos);
  EXPECT_TRUE(test::LogHas("screenshot: written to " + picture));
}

// Each tutorial step shows its sum where the score goes and its line of words under it, with the
// drawn hand pressing on the first dot; a finished tutorial hands the place back to the score.
TEST(GamePanelTutorial, EachStepShowsItsSumAndItsLineOfWords) {
  test::FlowWorld::Options o;
  o.guideStep = 0;
  test::FlowWorld w(o);
  ASSERT_TRUE(w.h.Press("MenuPanel/Start"));
  // The last sum has an arrow instead of an equals sign: its numbers add up to 18, while the
  // result is 16.
  const struct {
    const char* sum;
    const char* line;
  } steps[] = {
      {"2 + 2 = 4", "Drag across equal dots to merge them"},
      {"2 + 2 + 4 = 8", "Equal dots first, then one number higher"},
      {"2 + 2 + 2 + 2 = 8", "Longer chains make bigger numbers"},
      {"2 + 2 + 2 + 4 + 8 → 16", "Keep climbing one number at a time"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.sum);
    ASSERT_TRUE(w.StepUntil([&] { return w.Shown("GamePanel/Top/Guide"); }, 150));
    w.h.StepSeconds(Game::kGuidePressTime / 2);
    EXPECT_EQ(w.h.LabelText("GamePanel/Top/Guide"), step.sum);
    EXPECT_EQ(w.h.LabelText("GamePanel/Top/GuideTip"), step.line);
    EXPECT_TRUE(w.Shown("GamePanel/Top/GuideTip"));
    EXPECT_FALSE(w.Shown("GamePanel/Top/Score"));
    // Half pressed: the hand comes down onto the dot and the ring around it shows.
    const View& hand = *w.game().view().Find("GuideHand")->Find("Hand");
    EXPECT_LT(hand.LocalScale().x, 1);
    EXPECT_GT(w.game().view().Find("GuideHand")->Find("Press")->GetComponent<Image>()->color().a, 0.2f);
    // The drag follows the game's own guide dots in their order, so the test needs no fixed cells.
    // Finishing the chain moves the tutorial on, and the next round waits for its guide.
    std::vector<ReplayAction::Cell> cells;
    for (const Dot* dot : w.game().guideDot)
      cells.push_back({static_cast<int32_t>(dot->mPos.x), static_cast<int32_t>(dot->mPos.y)});
    w.h.DragCells(cells);
  }
  w.h.StepSeconds(1);
  EXPECT_FALSE(w.game().isGuide);
  EXPECT_FALSE(w.Shown("GamePanel/Top/GuideTip"));
  EXPECT_TRUE(w.Shown("GamePanel/Top/Score"));
}

// A merge's points rise from the merged dot and are gone before 0.4 s have passed.
TEST(GamePanelScreen, AMergesGainRisesFromTheDotAndFades) {
  test::FlowWorld w;
  ASSERT_TRUE(w.StartGame());
  BoardBot bot(w.h);
  bot.Settle();
  const View& gain = *w.game().view().Find("Gain");
  EXPECT_FALSE(gain.ActiveInHierarchy());
  // The target changes at once with the merge, while the shown score counts up over several
  // frames, so the difference of the targets is the gain.
  const int64_t before = w.gamePanel().TargetScore();
  ASSERT_TRUE(bot.Merge());
  const int64_t points = w.gamePanel().TargetScore() - before;
  ASSERT_GT(points, 0);
  ASSERT_TRUE(gain.ActiveInHierarchy());
  EXPECT_EQ(gain.Find("Text")->GetComponent<Label>()->text(), "+" + NumberFormat::Grouped(points));
  const float startY = gain.LocalPosition().y;
  w.h.StepSeconds(0.25);
  EXPECT_GT(gain.LocalPosition().y, startY);
  EXPECT_LT(gain.Alpha(), 1);
  w.h.StepSeconds(0.15);
  EXPECT_FALSE(gain.ActiveInHierarchy());
}

}  // namespace
}  // namespace qm
