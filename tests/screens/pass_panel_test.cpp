/*
 * Plays a game to its end and checks the result screen: the score's count-up, the stored best, and
 * the ways out to the menu, a new game, the settings and the rating pop-up. FinishWith sets a
 * final score, ends the game and steps frames until the panel shows. From then on isEnd keeps the
 * panel locked until shortly after the count-up, so tests that press one of its buttons first step
 * until isEnd clears. The count-up's arithmetic is checked on its own, without a world.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/game.h"
#include "engine/services/preference_store.h"
#include "engine/ui/label.h"
#include "engine/ui/view.h"
#include "flow_world.h"
#include "screens/game_panel.h"
#include "screens/number_format.h"
#include "screens/pass_panel.h"
#include "state/game_user.h"
#include "state/storage.h"
#include "support/log_lines.h"

namespace qm {
namespace {

// Step i of 60 shows the whole part of score * i / 60: for 1000, step 1 is 16.67 and shows 16,
// step 59 is 983.33 and shows 983. Steps 0 and 60 both count, which makes 61 values and ends
// exactly on the score.
TEST(PassPanelCount, ACountUpOfAThousandShowsSixtyOneValues) {
  std::vector<int64_t> values;
  for (int32_t i = 0; i <= PassPanel::kGrowSteps; ++i) values.push_back(PassPanel::GrowValue(1000, i));
  ASSERT_EQ(values.size(), 61u);
  EXPECT_EQ(values[0], 0);
  EXPECT_EQ(values[1], 16);
  EXPECT_EQ(values[2], 33);
  EXPECT_EQ(values[3], 50);
  EXPECT_EQ(values[59], 983);
  EXPECT_EQ(values[60], 1000);
  for (size_t i = 1; i < values.size(); ++i) EXPECT_LE(values[i - 1], values[i]);
  // A score past what 60 times it can hold wraps as a 64-bit product would, without a fault.
  EXPECT_EQ(PassPanel::GrowValue(0, 30), 0);
  (void)PassPanel::GrowValue(INT64_MAX, 60);
}

// The result after a game: the game screen hands over its final score.
class PassPanelTest : public ::testing::Test {
 protected:
  // Ends the running game with `score` and frames until the result screen shows.
  bool FinishWith(int64_t score) {
    // False here means that no game started, false at the end that the panel did not show within
    // 60 frames; either way the caller's ASSERT_TRUE stops the test before it reads the panel.
    if (!w.StartGame()) return false;
    w.gamePanel().SetTargetScore(score);
    w.game().GameFinish();
    return w.StepUntil([&] { return w.Shown("PassPanel"); }, 60);
  }
  PassPanel& pass() { return *w.ui().passPanel; }
  std::string Score() { return pass().labNow->text(); }
  nlohmann::json Stored() { return nlohmann::json::parse(Storage::ReadConfig(Storage::TypeUseInfo, "{}")); }

  // Declared before the world, so it is in place when the world is built and goes only after the
  // world is gone.
  test::QuietAds ads;
  test::FlowWorld w;
};

TEST_F(PassPanelTest, ANewBestIsStoredBeforeTheCountUpWhichTakesSixtyOneFrames) {
  GameUser::instance->bestRecord = 400;
  ASSERT_TRUE(FinishWith(1000));
  EXPECT_TRUE(pass().isEnd);
  EXPECT_EQ(GameUser::instance->bestRecord, 1000);
  EXPECT_EQ(Stored()["bestRecord"], 1000);
  EXPECT_EQ(Stored()["lastGames"], nlohmann::json::array());
  EXPECT_EQ(Stored()["lastRecord"], 0);
  EXPECT_FALSE(pass().labBest->view().ActiveInHierarchy());
  EXPECT_FALSE(pass().labTitle->view().ActiveInHierarchy());
  // The new best is marked with the title, after the count-up.
  EXPECT_FALSE(pass().newBest->ActiveInHierarchy());
  EXPECT_EQ(Score(), "0");
  // 0.2 s, then a value a frame.
  ASSERT_TRUE(w.StepUntil([&] { return Score() != "0"; }, 30));
  std::vector<std::string> shown{"0", Score()};
  // Neighbouring values lie at least 16 apart, so every step changes the text and the number of
  // texts collected equals the number of values. 59 steps are still to come here; the limit of 70
  // frames ends the loop if the score never arrives.
  for (int i = 0; i < 70 && Score() != "1,000"; ++i) {
    w.h.StepFrames(1);
    if (Score() != shown.back()) shown.push_back(Score());
  }
  // Guards the fixed indexes below, which would read past the end of a shorter list.
  ASSERT_GE(shown.size(), 4u);
  EXPECT_EQ(shown[1], "16");
  EXPECT_EQ(shown[2], "33");
  EXPECT_EQ(shown[3], "50");
  EXPECT_EQ(shown[shown.size() - 2], "983");
  EXPECT_EQ(shown.back(), "1,000");
  EXPECT_EQ(shown.size(), 61u);
  w.h.StepFrames(1);
  EXPECT_TRUE(pass().labTitle->view().ActiveInHierarchy());
  EXPECT_EQ(pass().labTitle->text(), "AWESOME!");
  EXPECT_TRUE(pass().newBest->ActiveInHierarchy());
  EXPECT_EQ(pass().newBest->Find("Text")->GetComponent<Label>()->text(), "New best!");
  // Unlocked 0.1 s later, and the first count-up leaves the rating at 4.
  EXPECT_TRUE(pass().isEnd);
  ASSERT_TRUE(w.StepUntil([&] { return !pass().isEnd; }, 10));
  EXPECT_EQ(PreferenceStore::Main()->GetInt(PassPanel::kRated, -1), PassPanel::kRatedByResult);
}

TEST_F(PassPanelTest, AScoreEqualToTheBestIsNoNewBest) {
  GameUser::instance->bestRecord = 1234;
  ASSERT_TRUE(FinishWith(1234));
  EXPECT_TRUE(pass().labBest->view().ActiveInHierarchy());
  EXPECT_EQ(pass().labBest->text(), "Best:1,234");
  // Two seconds outlast the whole sequence: 0.2 s of waiting, 60 frames of counting (1 s) and 0.1
  // s until the unlock. A mark for a new best would be up by then.
  w.h.StepSeconds(2);
  EXPECT_FALSE(pass().newBest->ActiveInHierarchy());
  EXPECT_EQ(GameUser::instance->bestRecord, 1234);
  EXPECT_EQ(pass().labTitle->text(), "AWESOME!");
}

TEST_F(PassPanelTest, TheBackKeyWaitsForTheCountUpThenLeadsToTheMenu) {
  ASSERT_TRUE(FinishWith(500));
  w.h.BackKey();
  w.h.StepFrames(2);
  EXPECT_TRUE(w.Shown("PassPanel"));
  ASSERT_TRUE(w.StepUntil([&] { return !pass().isEnd; }, 120));
  w.h.BackKey();
  ASSERT_TRUE(w.StepUntil([&] { return w.Shown("MenuPanel"); }, 5));
  EXPECT_FALSE(w.Shown("PassPanel"));
}

TEST_F(PassPanelTest, ContinueStartsAFreshGameFromZeroAndTheBestIsKept) {
  ASSERT_TRUE(FinishWith(700));
  ASSERT_TRUE(w.StepUntil([&] { return !pass().isEnd; }, 120));
  // The finished game is not kept: going to the background now stores nothing new.
  const nlohmann::json stored = Stored();
  w.h.Background();
  w.h.Foreground();
  EXPECT_EQ(Stored(), stored);
  ASSERT_TRUE(w.h.Press("PassPanel/Continue"));
  ASSERT_TRUE(w.StepUntil([&] { return w.Shown("GamePanel"); }, 5));
  EXPECT_FALSE(w.Shown("PassPanel"));
  EXPECT_EQ(w.gamePanel().TargetScore(), 0);
  EXPECT_EQ(w.h.LabelText("GamePanel/Top/Score"), "0");
  EXPECT_EQ(w.h.LabelText("GamePanel/Top/Best/Value"), "700");
  EXPECT_EQ(w.game().status, PLAYSTATUS::RUN);
  // The play clock starts again as well: at most 5 frames, about 0.083 s, were stepped since the
  // panel was asked for.
  EXPECT_LT(w.gamePanel().clock().PlayTime(), 0.1f);
}

TEST_F(PassPanelTest, BackFromTheSettingsShowsTheScoreAtOnce) {
  ASSERT_TRUE(FinishWith(2500));
  ASSERT_TRUE(w.StepUntil([&] { return !pass().isEnd; }, 120));
  ASSERT_TRUE(w.h.Press("PassPanel/Setting"));
  ASSERT_TRUE(w.StepUntil([&] { return w.Shown("SettingPanel"); }, 5));
  w.h.BackKey();
  ASSERT_TRUE(w.StepUntil([&] { return w.Shown("PassPanel"); }, 5));
  // No count-up: the score and the title at once, nothing locked.
  EXPECT_EQ(Score(), "2,500");
  EXPECT_TRUE(pass().labTitle->view().ActiveInHierarchy());
  EXPECT_FALSE(pass().isEnd);
  EXPECT_EQ(GameUser::instance->bestRecord, 2500);
}

TEST_F(PassPanelTest, TheRatingControlOpensThePopUpAndTheBackKeyLeavesItAlone) {
  ASSERT_TRUE(FinishWith(300));
  ASSERT_TRUE(w.StepUntil([&] { return !pass().isEnd; }, 120));
  ASSERT_TRUE(w.h.Press("PassPanel/Rate"));
  EXPECT_TRUE(w.Shown("RatePanel"));
  // The result screen is unlocked here, so a back key that reached it would lead to the menu; with
  // the pop-up open, neither panel may close.
  w.h.BackKey();
  w.h.StepFrames(2);
  EXPECT_TRUE(w.Shown("PassPanel"));
  EXPECT_TRUE(w.Shown("RatePanel"));
}

}  // namespace
}  // namespace qm
