/*
 * Drives the pause panel in the program's own Game scene, over a board that has already filled.
 * The fixture starts a game from the menu; the tests then pause it by the back key or the top
 * bar's button and leave by resuming, the settings, the menu or a restart. Game::main's status
 * tells whether the game runs, and Levels records the board so that it can be compared after a
 * trip through the menu. The last test reads a pixel and a hit test instead, to show that the
 * pause's shade covers the top bar.
 */
#include "screens/pause_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/game.h"
#include "engine/sdl/frame_image.h"
#include "engine/ui/animator.h"
#include "engine/ui/scene.h"
#include "engine/ui/view.h"
#include "screens/game_panel.h"
#include "screens/scene_world.h"
#include "state/game_user.h"
#include "support/log_lines.h"

namespace qm {
namespace {

constexpr const char* kGame = "GamePanel";
constexpr const char* kMenu = "MenuPanel";
constexpr const char* kPause = "PausePanel";
constexpr const char* kSettings = "SettingPanel";

// The board's levels, column by column.
std::vector<int32_t> Levels() {
  std::vector<int32_t> levels;
  const Game& game = *Game::main;
  for (int32_t x = 0; x < game.cellSizeX; ++x)
    for (int32_t y = 0; y < game.cellSizeY; ++y) {
      const Dot* dot = game.DotAt({static_cast<float>(x), static_cast<float>(y)});
      // An empty cell counts as -1, so a dot that vanished changes the list just as a new level
      // does.
      levels.push_back(dot ? dot->numberLevel : -1);
    }
  return levels;
}

class PausePanelTest : public ::testing::Test {
 protected:
  PausePanelTest() {
    w.h().Press("MenuPanel/Start");
    w.h().StepSeconds(2);  // the board fills
  }
  bool Playing() const { return Game::main->status == PLAYSTATUS::RUN; }

  test::SceneWorld w;
};

TEST_F(PausePanelTest, PauseSettingsAndBackLandOnThePausedGameAndTheBackKeyResumesIt) {
  ASSERT_TRUE(w.Shown(kGame));
  ASSERT_TRUE(Playing());
  w.h().BackKey();
  ASSERT_TRUE(w.Shown(kPause)) << "the back key pauses the game";
  EXPECT_TRUE(w.Shown(kGame)) << "the pause panel lies over the game screen";
  EXPECT_FALSE(Playing());

  ASSERT_TRUE(w.h().Press("PausePanel/Card/Setting"));
  EXPECT_TRUE(w.Shown(kSettings));
  EXPECT_FALSE(w.Shown(kPause));
  EXPECT_TRUE(w.Shown(kGame)) << "the game screen stays under the settings";
  // Closing the settings has to lead back to the pause panel, not to the game screen that stays
  // visible beneath.
  EXPECT_EQ(w.ui().prePanel, static_cast<BasePanel*>(w.ui().pausePanel));

  w.h().BackKey();  // closes the settings
  EXPECT_FALSE(w.Shown(kSettings));
  ASSERT_TRUE(w.Shown(kPause));
  const Animator& anim = *w.ui().pausePanel->switchAnim;
  EXPECT_EQ(anim.GetInteger(BasePanel::kAnimState), 2) << "shown again after the settings";
  EXPECT_FALSE(Playing());

  w.h().BackKey();  // resumes, and does not pause again
  // Two frames give a second reaction to the same key press time to show itself, which would bring
  // the pause back.
  w.h().StepFrames(2);
  EXPECT_FALSE(w.Shown(kPause));
  EXPECT_TRUE(w.Shown(kGame));
  EXPECT_TRUE(Playing());
  EXPECT_EQ(w.ui().pausePanel->PANEL_IN, 0);
}

TEST_F(PausePanelTest, TheMenuButtonAsksForAnInterstitialFirstAndStartContinuesTheGame) {
  const std::vector<int32_t> before = Levels();
  ASSERT_TRUE(w.h().Press("GamePanel/Top/Pause"));
  PausePanel& pause = *w.ui().pausePanel;
  w.h().StepSeconds(1);  // the pause's click is over
  // A press that falls into a transition still asks for the advertisement, and does nothing else.
  Log::Clear();
  // Set by hand to stand for a transition in progress, and cleared below so that the second press
  // takes full effect.
  pause.isEnd = true;
  ASSERT_TRUE(w.h().Press("PausePanel/Card/Menu"));
  EXPECT_TRUE(test::LogHas("house ads: interstitial shown"));
  EXPECT_TRUE(w.Shown(kPause));
  EXPECT_EQ(test::SceneWorld::Clicks(), 0u);
  pause.isEnd = false;
  ASSERT_TRUE(w.h().Press(std::string(SceneRegistry::kKeptName) + "/Ads/" + HouseAds::kInterstitialClosePath));

  Log::Clear();
  ASSERT_TRUE(w.h().Press("PausePanel/Card/Menu"));
  w.h().StepFrames(1);
  EXPECT_EQ(test::LogLinesWith("interstitial"), 1u);
  EXPECT_TRUE(w.Shown(kMenu));
  EXPECT_FALSE(w.Shown(kPause));
  EXPECT_FALSE(w.Shown(kGame));
  EXPECT_EQ(pause.PANEL_OUT, 3);

  ASSERT_TRUE(w.h().Press("MenuPanel/Start"));
  w.h().StepSeconds(1);
  ASSERT_TRUE(w.Shown(kGame));
  EXPECT_EQ(Levels(), before) << "the paused game goes on where it stood";
}

TEST_F(PausePanelTest, RestartHidesThePauseAndStartsAFreshGame) {
  // Starts non-zero so that the 0 checked below shows a reset, not a value left untouched.
  GameUser::instance->lastRecord = 1234;
  ASSERT_TRUE(w.h().Press("GamePanel/Top/Pause"));
  ASSERT_TRUE(w.h().Press("PausePanel/Card/Restart"));
  EXPECT_FALSE(w.Shown(kPause)) << "hidden at the end of the press's frame";
  EXPECT_TRUE(w.Shown(kGame));
  EXPECT_EQ(GameUser::instance->lastRecord, 0);
  EXPECT_EQ(w.ui().gamePanel->TargetScore(), 0);
}

// The pause's shade lies over the top bar too: its buttons are dimmed with the rest of the game
// and a press there reaches the pause, not them.
TEST_F(PausePanelTest, ThePauseDimsTheTopBarWithTheRest) {
  const View& theme = *w.root().Find("TopPanel/ThemeParent/Theme");
  ASSERT_TRUE(theme.ActiveInHierarchy());
  const Scene& scene = w.h().scene();
  // The point lies 0.4 of the button's height away from its local origin. It is converted once to
  // a screen pixel that both lambdas use, so the button has to stay in place during the test.
  const Vec2 px = scene.RootToScreen(theme.ToRoot().Apply({0, -0.4f * theme.Size().y}));
  const auto light = [&] {
    const FrameImage::Rgba p = w.h().engine().LastFrame().Pixel(static_cast<int>(px.x), static_cast<int>(px.y));
    return p.r + p.g + p.b;
  };
  const auto underTopBar = [&] {
    // Climbs from the view that was hit towards the root, so a hit on any descendant of the top
    // bar counts; a hit on nothing gives false.
    for (const View* v = scene.HitTest(px); v; v = v->Parent())
      if (v->Name() == "TopPanel") return true;
    return false;
  };
  const int before = light();
  EXPECT_TRUE(underTopBar());
  ASSERT_TRUE(w.h().Press("GamePanel/Top/Pause"));
  w.h().StepSeconds(1);
  ASSERT_TRUE(w.Shown(kPause));
  // Compares sums of red, green and blue: a pixel that summed to 600 before has to fall below 540,
  // so a slight change of colour does not pass as dimming.
  EXPECT_LT(light(), before - 60);
  EXPECT_FALSE(underTopBar());
}

}  // namespace
}  // namespace qm
