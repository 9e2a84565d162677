/*
 * Presses the menu's buttons by their view paths and checks which panels show, how many click
 * sounds were asked for and what was stored. The isEnd flag decides what a press may still do:
 * while it is set the menu cannot be left, yet two of its buttons still click.
 */
#include "screens/menu_panel.h"

#include <gtest/gtest.h>

#include <string>

#include "screens/scene_world.h"
#include "screens/sound/audio_system.h"
#include "state/storage.h"

namespace qm {
namespace {

class MenuPanelTest : public ::testing::Test {
 protected:
  // Built anew for each test; the click totals below count from zero in each of them.
  test::SceneWorld w;
};

TEST_F(MenuPanelTest, TheBackKeyDoesNothingOnTheMenu) {
  ASSERT_TRUE(w.Shown("MenuPanel"));
  w.h().BackKey();
  w.h().StepFrames(2);
  EXPECT_TRUE(w.Shown("MenuPanel"));
  EXPECT_FALSE(w.Shown("GamePanel"));
  EXPECT_FALSE(w.Shown("SettingPanel"));
  EXPECT_EQ(test::SceneWorld::Clicks(), 0u);
}

TEST_F(MenuPanelTest, StartAndSettingsClickEvenWhileTheMenuIsLeaving) {
  MenuPanel& menu = *w.ui().menuPanel;
  // Set by hand to hold the menu in its leaving state, which lets several presses be tried in it.
  menu.isEnd = true;
  ASSERT_TRUE(w.h().Press("MenuPanel/Start"));
  ASSERT_TRUE(w.h().Press("MenuPanel/Card/Setting"));
  EXPECT_EQ(test::SceneWorld::Clicks(), 2u);
  EXPECT_TRUE(w.Shown("MenuPanel")) << "only the switch is ignored";
  // Every other control is ignored altogether.
  ASSERT_TRUE(w.h().Press("MenuPanel/Card/Shop"));
  ASSERT_TRUE(w.h().Press("MenuPanel/Card/SoundOn"));
  // Still the two clicks from Start and Setting: the shop and sound buttons stop at the flag
  // before they make a sound.
  EXPECT_EQ(test::SceneWorld::Clicks(), 2u);
  EXPECT_FALSE(w.Shown("MenuPanel/Shop"));
  EXPECT_TRUE(AudioSystem::isSound);

  menu.isEnd = false;
  ASSERT_TRUE(w.h().Press("MenuPanel/Start"));
  EXPECT_FALSE(w.Shown("MenuPanel"));
  EXPECT_TRUE(w.Shown("GamePanel"));
  // The cast gives both sides the same pointer type for the comparison.
  EXPECT_EQ(w.ui().prePanel, static_cast<BasePanel*>(&menu));
}

TEST_F(MenuPanelTest, TheShopViewShowsAndHides) {
  ASSERT_TRUE(w.h().Press("MenuPanel/Card/Shop"));
  EXPECT_TRUE(w.Shown("MenuPanel/Shop"));
  EXPECT_EQ(test::SceneWorld::Clicks(), 1u);
  ASSERT_TRUE(w.h().Press("MenuPanel/Shop/Card/Close"));
  EXPECT_FALSE(w.Shown("MenuPanel/Shop"));
  EXPECT_EQ(test::SceneWorld::Clicks(), 2u);
}

TEST_F(MenuPanelTest, TheSoundSwitchIsSilentGoingOffAndClicksComingOn) {
  ASSERT_TRUE(w.h().Press("MenuPanel/Card/SoundOn"));
  EXPECT_FALSE(AudioSystem::isSound);
  // The fallback is "true", so "false" can only come from an entry that the switch wrote.
  EXPECT_EQ(Storage::ReadConfig(Storage::TypeSound, "true"), "false");
  EXPECT_EQ(test::SceneWorld::Clicks(), 0u);
  EXPECT_TRUE(w.Shown("MenuPanel/Card/SoundOff"));
  EXPECT_FALSE(w.Shown("MenuPanel/Card/SoundOn"));
  ASSERT_TRUE(w.h().Press("MenuPanel/Card/SoundOff"));
  EXPECT_TRUE(AudioSystem::isSound);
  EXPECT_EQ(Storage::ReadConfig(Storage::TypeSound, "true"), "true");
  EXPECT_EQ(test::SceneWorld::Clicks(), 1u);
  EXPECT_TRUE(w.Shown("MenuPanel/Card/SoundOn"));
}

}  // namespace
}  // namespace qm
