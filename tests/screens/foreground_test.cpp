#include <gtest/gtest.h>

#include <string>

#include "board/game.h"
#include "engine/core/log.h"
#include "screens/flow_world.h"
#include "screens/game_panel.h"
#include "screens/scene_world.h"
#include "state/game_user.h"
#include "support/game_harness.h"
#include "support/log_lines.h"

namespace qm {
namespace {

using test::LogHas;

constexpr const char* kAppOpen = "DontDestroyOnLoad/Ads/AppOpen";
constexpr const char* kAppOpenClose = "DontDestroyOnLoad/Ads/AppOpen/Card/Close";
constexpr const char* kDeposit = "DontDestroyOnLoad/DepositInfoUI";

// A desktop's window: minimised and restored, or only put behind another window.
TEST(ForegroundTest, AnAppOpenAdComesOnlyWithARestoreAndNeverOverAPaymentScreen) {
  test::SceneWorld w;
  w.h().StepSeconds(1);  // the ads are loaded

  // Another window in front and back (the payment window, the system browser): nothing.
  w.h().SetFocus(false);
  w.h().SetFocus(true);
  EXPECT_FALSE(w.Shown(kAppOpen)) << "a focus change is no return to the foreground";

  // Minimised and restored: the ad, which the player closes.
  w.h().Background();
  EXPECT_FALSE(w.Shown(kAppOpen));
  w.h().Foreground();
  EXPECT_TRUE(w.Shown(kAppOpen));
  ASSERT_TRUE(w.h().Press(kAppOpenClose));
  w.h().StepSeconds(1);  // the next one is loaded

  // On the deposit screen and on the card form: no ad covers them.
  ASSERT_TRUE(w.h().Press("MenuPanel/Card/Shop"));
  ASSERT_TRUE(w.h().Press("MenuPanel/Shop/Card/Content/Pack1"));
  ASSERT_TRUE(w.Shown(kDeposit));
  w.h().Background();
  w.h().Foreground();
  EXPECT_FALSE(w.Shown(kAppOpen)) << "an ad over the deposit screen";
  EXPECT_TRUE(LogHas("back to the foreground on a payment screen"));
  ASSERT_TRUE(w.h().Press(std::string(kDeposit) + "/No_Main/Info/Channels/credit_card"));
  ASSERT_TRUE(w.Shown("DontDestroyOnLoad/CreditCardUI"));
  w.h().Background();
  w.h().Foreground();
  EXPECT_FALSE(w.Shown(kAppOpen)) << "an ad over the card form";
}

TEST(ForegroundTest, MinimisingKeepsTheGameAndThePlayClockStopsWithoutFocus) {
  test::FlowWorld flow;
  ASSERT_TRUE(flow.StartGame());
  GameHarness& h = flow.h;
  GamePanel& screen = flow.gamePanel();

  const float before = screen.clock().PlayTime();
  h.SetFocus(false);
  h.StepSeconds(3);
  EXPECT_EQ(screen.clock().PlayTime(), before) << "the play clock ran while the window had no focus";
  h.SetFocus(true);
  h.StepSeconds(2);
  EXPECT_NEAR(screen.clock().PlayTime(), before + 2, 0.05f);

  Log::Clear();
  GameUser::instance->lastGames.clear();
  h.Background();
  EXPECT_TRUE(LogHas("to the background")) << "going to the background is not logged";
  EXPECT_FALSE(GameUser::instance->lastGames.empty()) << "the game was not kept on minimising";
  const float minimised = screen.clock().PlayTime();
  h.StepSeconds(2);
  EXPECT_EQ(screen.clock().PlayTime(), minimised);
  h.Foreground();
}

}  // namespace
}  // namespace qm
