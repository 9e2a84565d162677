/*
 * Drives the background panel through theme changes, its badge and its snow, and reads the results
 * back from the views and images it paints. The first two tests use the panel inside the full
 * scenes, with the themes it has there. The snow test builds a panel alone and gives it one snowy
 * theme, so its result doesn't depend on the theme list.
 */
#include "screens/bkg_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/layout/bkg_layout.h"
#include "engine/core/random.h"
#include "engine/ui/image.h"
#include "engine/ui/view.h"
#include "screens/panel_world.h"
#include "screens/scene_world.h"
#include "support/log_lines.h"

namespace qm {
namespace {

TEST(BkgPanelTest, AThemePaintsTheGradientTheAccentsAndTheSnowOfWintryThemes) {
  test::SceneWorld w;
  BkgPanel& bkg = *w.ui().bkgPanel;
  // The count is a field apart from the list, and the loop below indexes the list by it.
  ASSERT_EQ(bkg.themeCount, static_cast<int32_t>(bkg.themeSprite.size()));
  ASSERT_GE(bkg.themeCount, 4);
  ASSERT_GE(bkg.accentImgs.size(), 4u) << "the start, resume, apply and theme buttons at least";
  for (int32_t i = 0; i < bkg.themeCount; ++i) {
    const Theme& theme = bkg.themeSprite[static_cast<size_t>(i)];
    bkg.SelectTheme(i);
    const Image& gradient = *bkg.bkgImgs.at(0);
    EXPECT_EQ(gradient.shape(), Image::Shape::Gradient);
    EXPECT_EQ(gradient.color(), theme.top) << theme.name;
    EXPECT_EQ(gradient.bottomColor(), theme.bottom) << theme.name;
    for (const Image* accent : bkg.accentImgs) EXPECT_EQ(accent->color(), theme.accent) << theme.name;
    EXPECT_EQ(w.Shown("BkgPanel/Snow"), theme.snow) << theme.name;
  }

  // One past the last index: with 4 themes that is 4. The panel logs it and paints theme 0, not
  // the last theme the loop left up.
  Log::Clear();
  bkg.SelectTheme(bkg.themeCount);
  EXPECT_TRUE(test::LogHas("background: no theme " + std::to_string(bkg.themeCount)));
  EXPECT_EQ(bkg.bkgImgs[0]->color(), bkg.themeSprite[0].top);
}

TEST(BkgPanelTest, TheBadgeIsHiddenAgainEveryTenSeconds) {
  test::SceneWorld w;
  View& badge = *w.ui().bkgPanel->notiGo;
  EXPECT_FALSE(badge.ActiveSelf());
  badge.SetActive(true);
  // The extra 0.1 s carries the clock past the check instead of stopping right on it.
  w.h().StepSeconds(BkgPanel::kCheckVideoSeconds + 0.1);
  EXPECT_FALSE(badge.ActiveSelf());
}

TEST(BkgPanelTest, SnowDriftsDownAndComesBackWithoutTouchingTheSharedRandomDraws) {
  test::PanelWorld w;
  View& v = w.root().AddChild("BkgPanel");
  BkgPanel& bkg = BuildBkgPanel(v);
  bkg.themeSprite = {{"Snowy", Color::Rgb(200, 220, 240), Color::Rgb(60, 90, 130), Color::Rgb(220, 80, 100), true}};
  bkg.themeCount = 1;
  // Seeding with 7 twice restarts the same sequence, so the final draw equals this first one only
  // if nothing drew in between. Activation and theme choice come after the second seeding so that
  // their draws would count too.
  Random::InitState(7);
  const uint32_t expected = Random::Next();
  Random::InitState(7);
  v.SetActive(true);
  bkg.SelectTheme(0);
  View& snow = *v.Find("Snow");
  ASSERT_TRUE(snow.ActiveInHierarchy());
  ASSERT_GT(snow.ChildCount(), 10u);
  std::vector<float> heights;
  for (const auto& flake : snow.Children()) heights.push_back(flake->AnchoredPosition().y);
  w.Frames(30);
  size_t fell = 0;
  // Flakes are matched by child index; one that has wrapped to the top sits higher than before and
  // isn't counted, hence the majority check.
  for (size_t i = 0; i < heights.size(); ++i) fell += snow.Child(i)->AnchoredPosition().y < heights[i] ? 1 : 0;
  EXPECT_GT(fell, heights.size() / 2) << "most flakes go down (the rest came back above)";
  // After a long while every flake is still over the screen or just off its edges.
  w.Frames(60 * 20);
  // Heights run from 0 at the bottom to the snow view's height, with 40 units allowed beyond
  // either edge.
  const float top = snow.Size().y;
  for (const auto& flake : snow.Children()) {
    EXPECT_GE(flake->AnchoredPosition().y, -40);
    EXPECT_LE(flake->AnchoredPosition().y, top + 40);
  }
  EXPECT_EQ(Random::Next(), expected);
}

}  // namespace
}  // namespace qm
