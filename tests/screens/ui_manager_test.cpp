#include "screens/ui_manager.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/core/random.h"
#include "engine/services/house_ads.h"
#include "engine/ui/scene.h"
#include "monetize/tessaly_ads_instance.h"
#include "monetize/tessaly_native_instance.h"
#include "screens/init_script.h"
#include "screens/key_board_listener.h"
#include "screens/panel_world.h"
#include "state/game_user.h"

namespace qm {
namespace {

uint32_t FirstDrawAfterSeed(uint32_t seed) {
  Random::InitState(seed);
  return Random::Next();
}

class UIManagerTest : public ::testing::Test {
 protected:
  test::PanelWorld w;
  GameUser user;
};

// Laid out as a scene is: everything built hidden under one view, the manager first, then shown.
TEST_F(UIManagerTest, WakesFirstRunsTheStartUpAndFindsTheSceneObjects) {
  View& scene = w.root().AddChild("Scene");
  scene.SetActive(false);
  UIManager& manager = scene.AddChild("UIManager").AddComponent<UIManager>();
  auto& native = scene.AddChild("Native").AddComponent<TessalyNativeInstance>();
  auto& ads = scene.AddChild("Ads").AddComponent<TessalyAdsInstance>();
  auto& kbl = scene.AddChild("Keys").AddComponent<KeyBoardListener>();
  EXPECT_EQ(UIManager::selfInstance, nullptr);
  scene.SetActive(true);

  EXPECT_TRUE(InitScript::alreadyInited);
  EXPECT_EQ(UIManager::selfInstance, &manager);
  EXPECT_EQ(manager.canvas, Scene::Main());
  EXPECT_EQ(manager.nativeInstance, &native);
  EXPECT_EQ(manager.adsInstance, &ads);
  EXPECT_EQ(manager.kbl, &kbl);
  EXPECT_EQ(manager.menuPanel, nullptr) << "panels are the layout's to set";
  EXPECT_EQ(manager.prePanel, nullptr);

  scene.Destroy();
  View::FlushDestroyed();
  EXPECT_EQ(UIManager::selfInstance, nullptr) << "a fresh world finds no old manager";
}

TEST_F(UIManagerTest, ReseedsEveryFiveSecondsFromTheSeededSequence) {
  UIManager::SetSeedSequence(42u);
  w.AddManager();
  // The start-up took 42 itself; the periodic reseeds take a generator seeded by 42.
  std::mt19937 sequence(42u);
  const uint32_t first = 42u;
  const uint32_t second = sequence();
  const uint32_t third = sequence();

  // Each draw is taken against the stream the generator should be on; reseeding restarts it.
  std::mt19937 stream(first);
  std::vector<uint32_t> drawn, expected;
  auto draw = [&](std::mt19937& from) {
    drawn.push_back(Random::Next());
    expected.push_back(from());
  };
  // Random::InitState(s) then Next() is the first draw of a generator seeded with s.
  ASSERT_EQ(FirstDrawAfterSeed(first), std::mt19937(first)());
  UIManager::UpdateRandomState(static_cast<int32_t>(first));
  draw(stream);
  w.Frames(295);  // 4.92 s
  draw(stream);
  w.Frames(10);  // past 5 s: the second seed
  stream.seed(second);
  draw(stream);
  draw(stream);
  w.Frames(300);
  stream.seed(third);
  draw(stream);
  EXPECT_EQ(drawn, expected);
  EXPECT_LT(UIManager::selfInstance->resetRandomTim, 0.2f);

  // Without a sequence the fresh seed comes from the clock and a new unique identifier.
  UIManager::SetSeedSequence(std::nullopt);
  std::vector<int32_t> seeds;
  for (int i = 0; i < 4; ++i) seeds.push_back(UIManager::FreshSeed());
  EXPECT_FALSE(seeds[0] == seeds[1] && seeds[1] == seeds[2] && seeds[2] == seeds[3]);
}

TEST_F(UIManagerTest, ComingBackToTheForegroundShowsAnAppOpenAd) {
  HouseAds& ads = w.root().AddChild("HouseAds").AddComponent<HouseAds>();
  w.AddManager();
  ads.Initialize([] {});
  w.Frames(3);
  ASSERT_TRUE(ads.IsAppOpenReady());
  w.world().Background();
  EXPECT_FALSE(ads.IsShowingFullScreen()) << "going to the background shows nothing";
  w.world().Foreground();
  EXPECT_TRUE(ads.IsShowingFullScreen());
}

}  // namespace
}  // namespace qm
