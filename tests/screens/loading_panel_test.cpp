/*
 * Checks how a loading panel hands over from one scene to another, and then that the program's own
 * scenes go through it to reach the menu. The panel takes its target from the static nextScene,
 * begins a background load in its first frame and lets it activate one frame later; the registry
 * then makes the switch. Objects of the run sit under the registry's kept view and survive a
 * change of scene, while the screen manager is built anew with the scene.
 */
#include "screens/loading_panel.h"

#include <gtest/gtest.h>

#include <string>

#include "app/game_scenes.h"
#include "app/scene_registry.h"
#include "app/scene_stage.h"
#include "board/ad_settings_link.h"
#include "monetize/base.h"
#include "monetize/function_define.h"
#include "monetize/tessaly_ads_instance.h"
#include "screens/key_board_listener.h"
#include "screens/menu_panel.h"
#include "screens/panel_world.h"

namespace qm {
namespace {

// The program's registry with a loading scene and a target scene.
class LoadingPanelTest : public ::testing::Test {
 protected:
  LoadingPanelTest() {
    registry.Add("Loading", {[this](SceneStage& stage) {
                               View& v = stage.Add("LoadingPanel");
                               // The builder runs whenever the scene is opened, so panel points at
                               // the newest loading panel. It dangles once the registry has
                               // switched away.
                               panel = &v.AddComponent<LoadingPanel>();
                             },
                             {}});
    registry.Add("Target", {[](SceneStage& stage) { stage.Add("TargetView"); }, {}});
  }

  test::PanelWorld w;
  // Needs the world's engine, so it is declared after the world and destroyed before it.
  SceneRegistry registry{w.world().engine()};
  LoadingPanel* panel = nullptr;
};

TEST_F(LoadingPanelTest, HoldsTheBackgroundLoadForTwoFramesThenSwitches) {
  LoadingPanel::nextScene = "Target";
  ASSERT_TRUE(registry.Open("Loading"));
  EXPECT_EQ(panel->async_operation, nullptr) << "the load starts with the panel's first frame";
  w.Frames(1);
  // Kept in a local because the panel, and its member with it, is gone after the switch, when the
  // operation is still read.
  const auto operation = panel->async_operation;
  ASSERT_NE(operation, nullptr);
  EXPECT_FALSE(operation->allowSceneActivation);
  EXPECT_FALSE(operation->isDone);
  EXPECT_EQ(registry.CurrentScene(), "Loading");
  w.Frames(1);
  EXPECT_TRUE(operation->allowSceneActivation) << "released at the end of the second frame";
  EXPECT_EQ(registry.CurrentScene(), "Loading");
  w.Frames(1);
  EXPECT_EQ(registry.CurrentScene(), "Target");
  EXPECT_TRUE(operation->isDone);
  EXPECT_FLOAT_EQ(operation->progress, 1);
  EXPECT_NE(w.root().Find("TargetView"), nullptr);
  EXPECT_EQ(w.root().Find("LoadingPanel"), nullptr);
}

TEST_F(LoadingPanelTest, NextSceneSwitchesWithinTheFrameAndABadNameIsLoggedAndIgnored) {
  registry.Open("Target");
  LoadingPanel::NextScene("Loading");
  EXPECT_EQ(LoadingPanel::nextScene, "Loading");
  // NextScene has just put Loading here; left like that, the loading panel would load its own
  // scene.
  LoadingPanel::nextScene = "Target";  // where the loading panel then goes
  w.Frames(1);
  EXPECT_EQ(registry.CurrentScene(), "Loading");

  LoadingPanel::NextScene("Nowhere");
  w.Frames(1);
  EXPECT_TRUE(test::LogHas("there is no scene \"Nowhere\""));

  // A loading panel that starts with an empty name finds nothing to load and stays.
  LoadingPanel::nextScene.clear();
  registry.Open("Loading");
  // A good name switches within three frames, so five are enough to show that the panel stays.
  w.Frames(5);
  EXPECT_EQ(registry.CurrentScene(), "Loading");
  EXPECT_EQ(panel->async_operation, nullptr);
  EXPECT_TRUE(test::LogHas("the scene \"\" cannot be loaded"));
}

// The program's own scenes: the loading panel first, then the game; every scene starts with
// its screen manager and the run's objects are made once.
TEST(GameScenesTest, StartsAtTheLoadingPanelThenShowsTheMenuWithTheRunObjects) {
  test::PanelWorld w;
  SceneRegistry registry(w.world().engine());
  GameScenes scenes(registry, {});
  scenes.Start();
  EXPECT_EQ(registry.CurrentScene(), GameScenes::kLoading);
  ASSERT_NE(UIManager::selfInstance, nullptr);
  EXPECT_TRUE(InitScript::alreadyInited);
  EXPECT_EQ(scenes.session(), nullptr);
  // Three frames for the handover, as above, and one to spare.
  w.Frames(4);
  ASSERT_EQ(registry.CurrentScene(), GameScenes::kGame);
  ASSERT_NE(scenes.session(), nullptr);

  UIManager* manager = UIManager::selfInstance;
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(manager->kbl, nullptr);
  ASSERT_NE(manager->adsInstance, nullptr);
  EXPECT_NE(manager->nativeInstance, nullptr);
  EXPECT_NE(Base::_instance, nullptr);
  EXPECT_NE(FunctionDefine::Instance, nullptr);
  EXPECT_EQ(AdSettingsLink::Linked(), manager->adsInstance) << "the board reads the run's ad settings";
  ASSERT_NE(manager->menuPanel, nullptr);
  EXPECT_TRUE(manager->menuPanel->view().ActiveInHierarchy()) << "the game scene starts on the menu";

  // The game again: a new manager, the same run objects, none made twice.
  TessalyAdsInstance* ads = manager->adsInstance;
  // Taken before the second load: an object of the run made twice would raise the number of kept
  // children.
  const size_t kept = registry.Kept().ChildCount();
  ASSERT_TRUE(registry.LoadScene(GameScenes::kGame));
  w.Frames(2);
  ASSERT_NE(UIManager::selfInstance, nullptr);
  EXPECT_EQ(UIManager::selfInstance->adsInstance, ads);
  EXPECT_EQ(registry.Kept().ChildCount(), kept);
  const View& root = w.root();
  EXPECT_EQ(root.Child(root.ChildCount() - 1), &registry.Kept()) << "the kept objects draw on top";
  size_t managers = 0;
  // Counts the managers right under the root; a second one would mean that the old game scene was
  // not removed.
  for (const auto& child : root.Children()) managers += child->GetComponent<UIManager>() ? 1 : 0;
  EXPECT_EQ(managers, 1u);
}

}  // namespace
}  // namespace qm
