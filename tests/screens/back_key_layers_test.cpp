#include <gtest/gtest.h>

#include <string>

#include "board/game.h"
#include "engine/core/log.h"
#include "screens/flow_world.h"
#include "state/reward_scriptable_object.h"
#include "support/log_lines.h"

namespace qm {
namespace {

using test::LogHas;

constexpr const char* kAds = "DontDestroyOnLoad/Ads/";
constexpr const char* kDeposit = "DontDestroyOnLoad/DepositInfoUI";
constexpr const char* kCardForm = "DontDestroyOnLoad/CreditCardUI";
constexpr const char* kTheme = "TopPanel/ThemeParent/Theme";
constexpr const char* kReward = "TopPanel/Video/Reward";

// The game screen of the program's own scenes, with the real ad layer (its ads loaded).
class BackKeyLayers : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(w.StartGame());
    w.h.StepSeconds(1);
  }
  bool Paused() { return w.Shown("PausePanel"); }
  // The back key, then enough frames for a pop-up's closing animation.
  void Back() {
    w.h.BackKey();
    w.h.StepSeconds(0.5);
  }
  test::FlowWorld w;
};

TEST_F(BackKeyLayers, AnAdOverTheGameClosesAndTheGameGoesOn) {
  w.h.Background();
  w.h.Foreground();
  ASSERT_TRUE(w.Shown(std::string(kAds) + "AppOpen"));
  Back();
  EXPECT_FALSE(w.Shown(std::string(kAds) + "AppOpen"));
  EXPECT_FALSE(Paused()) << "the back key reached the game beneath the ad";
  Back();
  EXPECT_TRUE(Paused()) << "with nothing over it, the game's own entry: pause";
}

TEST_F(BackKeyLayers, ARewardedVideoClosedByTheBackKeyIsNotWatched) {
  RewardScriptableObject& stock = *RewardScriptableObject::instance;
  const int32_t tips = stock.tipLightCount() + stock.tipRemoveCount() + stock.tipUndoCount();
  ASSERT_TRUE(w.h.Press(kReward));
  ASSERT_TRUE(w.Shown(std::string(kAds) + "Rewarded"));
  Log::Clear();
  Back();
  EXPECT_FALSE(w.Shown(std::string(kAds) + "Rewarded"));
  EXPECT_TRUE(LogHas("rewarded video closed early"));
  EXPECT_FALSE(w.Shown("RewardPopup"));
  EXPECT_EQ(stock.tipLightCount() + stock.tipRemoveCount() + stock.tipUndoCount(), tips) << "rewarded unwatched";
  EXPECT_FALSE(Paused());

  // Watched to the end: the reward pop-up, which the back key closes before the game hears it.
  w.h.StepSeconds(1);
  ASSERT_TRUE(w.h.Press(kReward));
  w.h.StepSeconds(6);
  ASSERT_TRUE(w.Shown("RewardPopup"));
  EXPECT_FALSE(w.h.Press(kTheme)) << "the top bar answered while the pop-up was up";
  Back();
  EXPECT_FALSE(w.Shown("RewardPopup"));
  EXPECT_FALSE(Paused());
  EXPECT_TRUE(w.h.Press(kTheme)) << "the top bar stayed inert";
}

TEST_F(BackKeyLayers, TheShopAndThePaymentScreensCloseOneByOne) {
  // A tip with an empty stock opens the game's shop.
  ASSERT_TRUE(w.h.Press("GamePanel/Bottom/Light/Button"));
  ASSERT_TRUE(w.Shown("GamePanel/Shop"));
  ASSERT_TRUE(w.h.Press("GamePanel/Shop/Card/Content/Pack1"));
  ASSERT_TRUE(w.Shown(kDeposit));
  ASSERT_TRUE(w.h.Press(std::string(kDeposit) + "/No_Main/Info/Channels/credit_card"));
  ASSERT_TRUE(w.Shown(kCardForm));

  Back();  // the card form goes back to the deposit screen
  EXPECT_FALSE(w.Shown(kCardForm));
  EXPECT_TRUE(w.Shown(kDeposit));
  Back();
  EXPECT_FALSE(w.Shown(kDeposit));
  EXPECT_TRUE(w.Shown("GamePanel/Shop"));
  Back();
  EXPECT_FALSE(w.Shown("GamePanel/Shop"));
  EXPECT_FALSE(Paused());
  Back();
  EXPECT_TRUE(Paused());
}

TEST_F(BackKeyLayers, AnOpenListClosesBeforeItsPanel) {
  ASSERT_TRUE(w.h.Press("GamePanel/Top/Pause"));
  ASSERT_TRUE(w.h.Press("PausePanel/Card/Setting"));
  w.h.StepFrames(2);
  ASSERT_TRUE(w.h.Press("SettingPanel/Card/Lang"));
  ASSERT_TRUE(w.Shown("Dropdown List"));
  Back();
  EXPECT_FALSE(w.Shown("Dropdown List"));
  EXPECT_TRUE(w.Shown("SettingPanel"));
  Back();
  EXPECT_FALSE(w.Shown("SettingPanel"));
  EXPECT_TRUE(Paused()) << "the settings go back to the pause they came from";
}

TEST_F(BackKeyLayers, TheTopBarIsInertUnderTheReviveOffer) {
  ASSERT_TRUE(w.h.Press(kTheme));
  ASSERT_TRUE(w.EndGame());
  ASSERT_TRUE(w.StepUntil([&] { return w.Shown("RevivePanel"); }, 120));
  w.h.StepFrames(1);  // the bar sees the offer in its next step (its handlers refuse at once)
  EXPECT_FALSE(w.h.Press(kTheme));
  EXPECT_FALSE(w.h.Press(kReward));
  Back();  // the offer's own entry: declined
  EXPECT_TRUE(w.StepUntil([&] { return w.Shown("PassPanel"); }, 120));
  EXPECT_TRUE(w.h.Press(kTheme));
}

}  // namespace
}  // namespace qm
