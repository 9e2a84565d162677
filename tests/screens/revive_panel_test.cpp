#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/game.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/view.h"
#include "flow_world.h"
#include "screens/game_panel.h"
#include "screens/pass_panel.h"
#include "screens/revive_panel.h"

namespace qm {
namespace {

constexpr const char* kRevive = "RevivePanel";

// The text is rounded and not cut off: 9.7 reads as 10, 9.2 as 9, and 0.3 already as 0 although
// time is left.
TEST(RevivePanelCount, TheNearestWholeSecond) {
  EXPECT_EQ(RevivePanel::CountText(10), "10");
  EXPECT_EQ(RevivePanel::CountText(9.7f), "10");
  EXPECT_EQ(RevivePanel::CountText(9.2f), "9");
  EXPECT_EQ(RevivePanel::CountText(0.3f), "0");
}

// The end of a game while a rewarded video could pay for a revive.
class RevivePanelTest : public ::testing::Test {
 protected:
  // Must be set before the game ends, because the offer depends on a video being available at that
  // time.
  RevivePanelTest() { ads.rewarded = true; }
  bool Offered() {
    if (!w.StartGame() || !w.EndGame()) return false;
    return w.StepUntil([&] { return w.Shown(kRevive); }, 60);
  }
  RevivePanel& revive() { return *w.ui().revivePanel; }
  std::string Count() { return revive().labCount->text(); }
  // The video button's picture.
  std::string VideoMark() { return revive().imgVideo->view().GetComponent<Label>()->text(); }

  test::QuietAds ads;
  test::FlowWorld w;
};

TEST_F(RevivePanelTest, CountsTenSecondsDownThenGoesOnToTheResultWithoutAClick) {
  ASSERT_TRUE(Offered());
  EXPECT_TRUE(w.Shown("GamePanel")) << "the offer lies over the ended game";
  EXPECT_EQ(Count(), "10");
  EXPECT_EQ(VideoMark(), "▶");
  std::vector<std::string> counts{Count()};
  int frames = 0;
  // The limit of 700 frames ends the loop if the countdown gets stuck; ten seconds take about 600.
  while (w.Shown(kRevive) && frames < 700) {
    w.h.StepFrames(1);
    ++frames;
    // Asks again whether the panel is shown, because the text is emptied in the frame that hides
    // it and the empty text would otherwise join the list.
    if (w.Shown(kRevive) && Count() != counts.back()) counts.push_back(Count());
    if (!w.Shown(kRevive)) {
      EXPECT_EQ(test::FlowWorld::Playing("btn"), 0u) << "no click when the time runs out";
    }
  }
  EXPECT_EQ(counts, (std::vector<std::string>{"10", "9", "8", "7", "6", "5", "4", "3", "2", "1", "0"}));
  EXPECT_EQ(Count(), "") << "emptied as the time runs out";
  // Ten seconds at 60 frames a second are 600 frames, plus one to leave; three frames either way
  // allow for rounding in the summed frame times.
  EXPECT_NEAR(frames, 601, 3);
  ASSERT_TRUE(w.StepUntil([&] { return w.Shown("PassPanel"); }, 5));
  EXPECT_FALSE(w.Shown("GamePanel"));
  EXPECT_EQ(ads.interstitialsAsked, 1);
}

TEST_F(RevivePanelTest, CloseAndTheBackKeyGoOnToTheResultWithAClick) {
  // Both ways out are tried in one world, so the second round also shows that a new game gets its
  // own offer.
  for (const bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "back key" : "close");
    ASSERT_TRUE(Offered());
    if (byKey)
      w.h.BackKey();
    else
      ASSERT_TRUE(w.h.Press("RevivePanel/Card/Close"));
    EXPECT_EQ(test::FlowWorld::Playing("btn"), 1u);
    ASSERT_TRUE(w.StepUntil([&] { return w.Shown("PassPanel"); }, 5));
    EXPECT_FALSE(w.Shown(kRevive));
    EXPECT_FALSE(w.Shown("GamePanel"));
    // On to the next game for the second round.
    ASSERT_TRUE(w.StepUntil([&] { return !w.ui().passPanel->isEnd; }, 120));
    // Can be pressed once the result screen has finished its count-up, hence the wait for isEnd
    // above.
    ASSERT_TRUE(w.h.Press("PassPanel/Menu"));
    ASSERT_TRUE(w.StepUntil([&] { return w.Shown("MenuPanel"); }, 5));
  }
}

TEST_F(RevivePanelTest, AWatchedVideoRevivesTheBoardAndTheNextEndGoesStraightToTheResult) {
  ASSERT_TRUE(Offered());
  ASSERT_TRUE(w.h.Press("RevivePanel/Card/Video"));
  EXPECT_EQ(ads.videosShown, 1);
  EXPECT_TRUE(revive().isInVideo);
  EXPECT_EQ(VideoMark(), "❚❚");
  // The countdown waits and nothing closes the offer while the video plays.
  const float left = revive().timCount;
  w.h.StepSeconds(2);
  // Compared for exact equality: the time left must not move at all in these two seconds.
  EXPECT_EQ(revive().timCount, left);
  w.h.BackKey();
  ASSERT_TRUE(w.h.Press("RevivePanel/Card/Close"));
  w.h.StepFrames(2);
  EXPECT_TRUE(w.Shown(kRevive));

  // True means watched to the end. This is what brings the game back, after the key and the close
  // button had no effect.
  ads.FinishVideo(true);
  ASSERT_TRUE(w.StepUntil([&] { return !w.Shown(kRevive); }, 5));
  EXPECT_TRUE(w.Shown("GamePanel"));
  EXPECT_FALSE(w.gamePanel().isEnd);
  EXPECT_EQ(w.game().status, PLAYSTATUS::RUN);
  // Revive deals the levels along the snake, highest first.
  const Game& g = w.game();
  EXPECT_GE(g.dots[0][0]->numberLevel, g.dots[1][0]->numberLevel);

  // One revive a game: the next end leads to the result.
  ASSERT_TRUE(w.StepUntil([&] { return w.Resting(); }, 120));
  ASSERT_TRUE(w.EndGame());
  ASSERT_TRUE(w.StepUntil([&] { return w.Shown("PassPanel"); }, 60));
  EXPECT_FALSE(w.Shown(kRevive));
}

TEST_F(RevivePanelTest, AVideoClosedEarlyLeavesTheOfferCountingDown) {
  ASSERT_TRUE(Offered());
  ASSERT_TRUE(w.h.Press("RevivePanel/Card/Video"));
  ads.FinishVideo(false);
  EXPECT_FALSE(revive().isInVideo);
  EXPECT_EQ(VideoMark(), "▶");
  const float left = revive().timCount;
  w.h.StepSeconds(1);
  EXPECT_TRUE(w.Shown(kRevive));
  // One second of frames takes one second off the countdown; 0.05 s is the room for three frames
  // more or less.
  EXPECT_NEAR(revive().timCount, left - 1, 0.05f);
  EXPECT_EQ(w.game().status, PLAYSTATUS::STOP);
}

TEST_F(RevivePanelTest, OnlyTypeZeroOrTypeOneWithTrueRevives) {
  ASSERT_TRUE(Offered());
  // None of these three calls may revive: the first has the right type with the wrong text, the
  // second the right text with another type, and the third differs in letter case. Type 0 below
  // revives even with an empty text.
  revive().InvokeAdsCallback(1, "false");
  revive().InvokeAdsCallback(2, "true");
  revive().InvokeAdsCallback(1, "TRUE");
  w.h.StepFrames(2);
  EXPECT_TRUE(w.Shown(kRevive));
  EXPECT_FALSE(revive().isEnd);
  revive().InvokeAdsCallback(0, "");
  ASSERT_TRUE(w.StepUntil([&] { return !w.Shown(kRevive); }, 5));
  EXPECT_EQ(w.game().status, PLAYSTATUS::RUN);
  EXPECT_FALSE(w.Shown("PassPanel"));
}

// The ads object is declared outside the inner scope and so outlives the world, which lets the
// video end after its panel has been destroyed.
TEST(RevivePanelLife, AVideoEndingAfterTheGameWentAwayIsDropped) {
  test::QuietAds ads;
  ads.rewarded = true;
  {
    test::FlowWorld w;
    ASSERT_TRUE(w.StartGame());
    ASSERT_TRUE(w.EndGame());
    ASSERT_TRUE(w.StepUntil([&] { return w.Shown(kRevive); }, 60));
    ASSERT_TRUE(w.h.Press("RevivePanel/Card/Video"));
    ASSERT_TRUE(ads.VideoPlaying());
  }
  ads.FinishVideo(true);  // the panel that asked is gone; ASan sees it if it is reached
  EXPECT_FALSE(ads.VideoPlaying());
}

}  // namespace
}  // namespace qm
