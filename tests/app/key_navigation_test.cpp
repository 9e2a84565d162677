#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/board_cursor.h"
#include "board/game.h"
#include "engine/services/settings.h"
#include "engine/ui/input_field.h"
#include "engine/ui/view.h"
#include "monetize/function_define.h"
#include "state/game_user.h"
#include "support/game_harness.h"
#include "support/key_pilot.h"

namespace qm {
namespace {

using json = nlohmann::json;

class KeyNavigationTest : public ::testing::Test {
 protected:
  explicit KeyNavigationTest(int tips = 2) : h(Options(tips)), pilot(h, KeyPilot::Device::Keys) {
    h.StepFrames(4);
    Open("DontDestroyOnLoad/Ads/Consent/Card/Decline");
  }
  static GameHarness::Options Options(int tips) {
    GameHarness::Options o;
    o.width = 270;
    o.height = 480;
    o.scenes = true;
    // A build with a shop server (one nothing answers on: these tests pay nothing).
    o.configure = [](Settings& settings) { settings.Set(FunctionDefine::kServerRootKey, "http://127.0.0.1:9"); };
    o.guideStep = GameUser::kGuideDone;
    o.tips = tips;
    return o;
  }
  bool Shown(const std::string& path) {
    const View* v = h.scene().Root().Find(path);
    return v && v->ActiveInHierarchy();
  }
  // Tab to the control, then Enter, and let the transition run.
  void Open(const std::string& path) {
    ASSERT_TRUE(pilot.FocusOn(path)) << path;
    pilot.Press();
    h.StepFrames(30);
  }
  void Escape() {
    pilot.Back();
    h.StepFrames(30);
  }
  std::string Focused() {
    const View* v = h.scene().Navigator().Focused();
    return v ? v->Path() : "";
  }

  GameHarness h;
  KeyPilot pilot;
};

TEST_F(KeyNavigationTest, EveryPanelIsReachedAndLeftWithTabEnterAndEscape) {
  // Menu and settings.
  Open("MenuPanel/Card/Setting");
  EXPECT_TRUE(Shown("SettingPanel"));
  EXPECT_FALSE(Shown("MenuPanel"));
  Escape();
  EXPECT_TRUE(Shown("MenuPanel"));
  EXPECT_FALSE(Shown("SettingPanel"));

  // The menu's shop view, the deposit screen on top of it, and the card form on top of that.
  Open("MenuPanel/Card/Shop");
  EXPECT_TRUE(Shown("MenuPanel/Shop"));
  Open("MenuPanel/Shop/Card/Content/Pack1");
  EXPECT_TRUE(Shown("DontDestroyOnLoad/DepositInfoUI/No_Main"));
  Open("DontDestroyOnLoad/DepositInfoUI/No_Main/Info/Channels/credit_card");
  EXPECT_TRUE(Shown("DontDestroyOnLoad/CreditCardUI"));
  Open("DontDestroyOnLoad/CreditCardUI/No_Main/_OnClose_");
  EXPECT_FALSE(Shown("DontDestroyOnLoad/CreditCardUI/No_Main"));
  Open("DontDestroyOnLoad/DepositInfoUI/No_Main/OnClose");
  EXPECT_FALSE(Shown("DontDestroyOnLoad/DepositInfoUI/No_Main"));
  Open("MenuPanel/Shop/Card/Close");
  EXPECT_FALSE(Shown("MenuPanel/Shop"));

  // The reward video of the top bar.
  Open("TopPanel/Video/Reward");
  EXPECT_TRUE(Shown("DontDestroyOnLoad/Ads/Rewarded"));
  Open("DontDestroyOnLoad/Ads/Rewarded/Card/Close");
  EXPECT_FALSE(Shown("DontDestroyOnLoad/Ads/Rewarded"));

  // The game, its pause, the settings from there and back into play.
  Open("MenuPanel/Start");
  EXPECT_TRUE(Shown("GamePanel"));
  Escape();
  EXPECT_TRUE(Shown("PausePanel"));
  Open("PausePanel/Card/Setting");
  EXPECT_TRUE(Shown("SettingPanel"));
  Escape();
  EXPECT_TRUE(Shown("PausePanel"));
  Escape();
  EXPECT_FALSE(Shown("PausePanel"));
  EXPECT_EQ(h.game().status, PLAYSTATUS::RUN);
  // Back to the menu through the pause panel's own button.
  Escape();
  Open("PausePanel/Card/Menu");
  EXPECT_TRUE(Shown("MenuPanel"));
  EXPECT_FALSE(Shown("GamePanel"));
}

// Tab goes through a panel's controls in reading order and comes round again; Shift+Tab goes
// back. A pop-up's controls are the only ones while it is up.
TEST_F(KeyNavigationTest, TabWalksTheTopmostControlsInReadingOrder) {
  std::vector<std::string> menu = {"TopPanel/ThemeParent/Theme", "TopPanel/Video/Reward", "MenuPanel/Start",
                                   "MenuPanel/Card/Setting",     "MenuPanel/Card/Shop",   "MenuPanel/Card/SoundOn"};
  // The support mail only shows when there is an address to write to.
  if (Shown("MenuPanel/Mail")) menu.push_back("MenuPanel/Mail");
  // The banner's button takes its turn where the banner sits, below the menu.
  const auto notBanner = [](const std::string& p) { return p.find("/Banner/") == std::string::npos; };
  std::vector<std::string> seen;
  while (seen.size() < menu.size()) {
    pilot.Act({{"key", "Tab"}});
    if (notBanner(Focused())) seen.push_back(Focused());
  }
  EXPECT_EQ(seen, menu);
  // Round again from the start, and back.
  pilot.Act({{"key", "Tab"}});
  if (!notBanner(Focused())) pilot.Act({{"key", "Tab"}});
  EXPECT_EQ(Focused(), menu.front());
  pilot.Act({{"key", "Shift+Tab"}});
  if (!notBanner(Focused())) pilot.Act({{"key", "Shift+Tab"}});
  EXPECT_EQ(Focused(), menu.back());

  Open("MenuPanel/Card/Shop");
  // The shop view covers the menu: its close comes first, then the packs row by row.
  pilot.Act({{"key", "Tab"}});
  std::vector<std::string> shop;
  for (int i = 0; i < 14; ++i) {
    shop.push_back(Focused());
    pilot.Act({{"key", "Tab"}});
  }
  for (const std::string& p : shop)
    EXPECT_TRUE(p.rfind("MenuPanel/Shop/", 0) == 0 || p.rfind("TopPanel/", 0) == 0 || !notBanner(p)) << p;
  const auto at = [&](const std::string& p) { return std::find(shop.begin(), shop.end(), p) - shop.begin(); };
  EXPECT_LT(at("MenuPanel/Shop/Card/Content/Pack1"), at("MenuPanel/Shop/Card/Content/Pack2"));
  EXPECT_LT(at("MenuPanel/Shop/Card/Content/Pack3"), at("MenuPanel/Shop/Card/Content/Pack4"));
  EXPECT_LT(at("MenuPanel/Shop/Card/Content/Pack8"), at("MenuPanel/Shop/Card/Content/Pack9"));
}

// The card form's fields take the focus in the form's order, scrolled into view, and typing goes
// into the one under the ring.
TEST_F(KeyNavigationTest, TheCardFormsFieldsTakeTheSameFocusOrder) {
  Open("MenuPanel/Card/Shop");
  Open("MenuPanel/Shop/Card/Content/Pack1");
  Open("DontDestroyOnLoad/DepositInfoUI/No_Main/Info/Channels/credit_card");
  const std::string content = "DontDestroyOnLoad/CreditCardUI/No_Main/ScrollView/Viewport/Content/";
  const std::vector<std::string> fields = {"InputField_Number", "InputField_Date", "InputField_CVC",
                                           "InputField_First",  "InputField_Last", "InputField_Email"};
  ASSERT_TRUE(pilot.FocusOn(content + fields[0]));
  const View& viewport = *h.scene().Root().Find("DontDestroyOnLoad/CreditCardUI/No_Main/ScrollView/Viewport");
  std::vector<std::string> order;
  for (int i = 0; i < 10 && order.size() < fields.size(); ++i) {
    const View* v = h.scene().Navigator().Focused();
    ASSERT_NE(v, nullptr);
    if (const InputField* field = v->GetComponent<InputField>()) {
      SCOPED_TRACE(v->Name());
      order.push_back(v->Name());
      EXPECT_TRUE(field->isFocused());
      // Scrolled into the viewport, so the ring is on something the player sees.
      EXPECT_TRUE(viewport.Contains(v->ToRoot().Apply({0, 0})));
    }
    pilot.Act({{"key", "Tab"}});
  }
  EXPECT_EQ(order, fields);
  // Typing reaches the field under the ring.
  ASSERT_TRUE(pilot.FocusOn(content + "InputField_First"));
  pilot.Act({{"text", "ann"}});
  EXPECT_EQ(h.scene().Root().Find(content + "InputField_First")->GetComponent<InputField>()->text().size(), 3u);
  // Escape leaves the form, then the deposit screen under it, then the shop view.
  Escape();
  EXPECT_FALSE(Shown("DontDestroyOnLoad/CreditCardUI/No_Main"));
  EXPECT_TRUE(Shown("DontDestroyOnLoad/DepositInfoUI/No_Main"));
  Escape();
  EXPECT_FALSE(Shown("DontDestroyOnLoad/DepositInfoUI/No_Main"));
  EXPECT_TRUE(Shown("MenuPanel/Shop"));
  Escape();
  EXPECT_FALSE(Shown("MenuPanel/Shop"));
  EXPECT_TRUE(Shown("MenuPanel"));
}

// The gamepad alone: the d-pad walks the menu, A presses, Start pauses and resumes, B is the
// back key; a pointer move takes the ring away.
TEST_F(KeyNavigationTest, AGamepadPausesWithStartAndThePointerTakesTheRingAway) {
  KeyPilot pad(h, KeyPilot::Device::Pad);
  ASSERT_TRUE(pad.FocusOn("MenuPanel/Start"));
  h.PointerMove({3, 3});
  h.StepFrames(1);
  EXPECT_EQ(Focused(), "");
  EXPECT_FALSE(h.scene().Navigator().Ring()->ActiveInHierarchy());
  ASSERT_TRUE(pad.FocusOn("MenuPanel/Start"));
  EXPECT_TRUE(h.scene().Navigator().Ring()->ActiveInHierarchy());
  pad.Press();
  h.StepFrames(30);
  ASSERT_TRUE(Shown("GamePanel"));
  pad.Act({{"pad", "start"}});
  h.StepFrames(30);
  EXPECT_TRUE(Shown("PausePanel"));
  EXPECT_EQ(h.game().status, PLAYSTATUS::STOP);
  pad.Act({{"pad", "start"}});
  h.StepFrames(30);
  EXPECT_FALSE(Shown("PausePanel"));
  EXPECT_EQ(h.game().status, PLAYSTATUS::RUN);
  pad.Act({{"pad", "back"}});
  h.StepFrames(30);
  EXPECT_TRUE(Shown("PausePanel"));
  pad.Back();
  h.StepFrames(30);
  EXPECT_FALSE(Shown("PausePanel"));
}

// An empty tip stock opens the game screen's shop view; it is left with its close.
class KeyNavigationNoTips : public KeyNavigationTest {
 protected:
  KeyNavigationNoTips() : KeyNavigationTest(0) {}
};

TEST_F(KeyNavigationNoTips, TheGamesShopViewOpensByTheTipKeyAndCloses) {
  Open("MenuPanel/Start");
  pilot.Act({{"key", "1"}});
  h.StepFrames(30);
  const std::string close = "GamePanel/Shop/Card/Close";
  EXPECT_TRUE(Shown("GamePanel/Shop"));
  // The board under the shop view takes no keys.
  EXPECT_FALSE(h.game().boardCursor->TakesKeys());
  Open(close);
  EXPECT_FALSE(Shown("GamePanel/Shop"));
  EXPECT_TRUE(h.game().boardCursor->TakesKeys());
}

}  // namespace
}  // namespace qm
