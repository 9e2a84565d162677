/*
 * Presses the top panel's theme and reward buttons in a built scene and checks the saved player
 * state, the colours on screen, the timing of the icon's spin and the tips given. Most tests step
 * a SceneWorld frame by frame at 60 frames a second, so waits in seconds are turned into frame
 * counts. The last one uses a FlowWorld, because it compares the pixels of drawn frames.
 * GameUser::instance and RewardScriptableObject::instance are shared state that the presses
 * change, and the tests read the results from there.
 */
#include "screens/top_panel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/sdl/frame_image.h"
#include "engine/ui/image.h"
#include "engine/ui/scene.h"
#include "engine/ui/view.h"
#include "monetize/base.h"
#include "screens/bkg_panel.h"
#include "screens/flow_world.h"
#include "screens/scene_world.h"
#include "state/game_user.h"
#include "state/reward_scriptable_object.h"
#include "support/log_lines.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

using Date = TopPanel::Date;

constexpr const char* kThemeButton = "TopPanel/ThemeParent/Theme";
constexpr const char* kRewardButton = "TopPanel/Video/Reward";

// Bottom and accent are the same for each theme made here, so the top colour is what tells them
// apart.
Theme Plain(const char* name, Color top) { return {name, top, Color::Rgb(0, 0, 0), Color::Rgb(255, 0, 0), false}; }

// The kind of tip is random, so the tests compare the sum of all three counts.
int Tips() {
  const RewardScriptableObject& s = *RewardScriptableObject::instance;
  return s.tipLightCount() + s.tipRemoveCount() + s.tipUndoCount();
}

TEST(TopPanelTest, TheChristmasDaysRunFromTheTwentySecondOfDecemberToTheThirdOfJanuary) {
  struct Case {
    Date date;
    bool christmas;
  };
  // The range crosses the new year, so month and day must be judged together: 22 December is in,
  // but 22 June is not. Both ends are tested with the day just outside them.
  const Case cases[] = {{{12, 21}, false}, {{12, 22}, true}, {{12, 25}, true}, {{12, 31}, true},
                        {{1, 1}, true},    {{1, 2}, true},   {{1, 3}, true},   {{1, 4}, false},
                        {{11, 30}, false}, {{2, 1}, false},  {{6, 22}, false}};
  for (const Case& c : cases)
    EXPECT_EQ(TopPanel::IsChristmasDays(c.date), c.christmas) << c.date.month << "/" << c.date.day;
}

TEST(TopPanelTest, TheThemeButtonWrapsToTheFirstThemeAndTheChoiceIsRestoredAtTheNextStart) {
  TempFolder folder;
  const std::vector<Theme> three = {Plain("A", Color::Rgb(10, 0, 0)), Plain("B", Color::Rgb(20, 0, 0)),
                                    Plain("C", Color::Rgb(30, 0, 0))};
  {
    // This world is closed at the end of the block, before another opens over the same folder, so
    // the theme can only come back from what was stored.
    test::SceneWorld w(folder.path().string());
    BkgPanel& bkg = *w.ui().bkgPanel;
    bkg.themeSprite = three;
    bkg.themeCount = 3;
    // From 1 the first press gives 2 and the second passes the end of the three themes and gives
    // 0.
    GameUser::instance->nowTheme = 1;
    ASSERT_TRUE(w.h().Press(kThemeButton));
    EXPECT_EQ(GameUser::instance->nowTheme, 2);
    ASSERT_TRUE(w.h().Press(kThemeButton));
    EXPECT_EQ(GameUser::instance->nowTheme, 0) << "from the last theme back to the first";
    EXPECT_EQ(bkg.bkgImgs[0]->color(), three[0].top);
    EXPECT_TRUE(GameUser::instance->forceTheme);
    ASSERT_TRUE(w.h().Press(kThemeButton));
    // A record from a longer theme list wraps too.
    GameUser::instance->nowTheme = 7;
    // An index past the end goes to the first theme instead of being reduced by the count: 7 + 1 =
    // 8, and 8 modulo 3 would give 2, not 0.
    ASSERT_TRUE(w.h().Press(kThemeButton));
    EXPECT_EQ(GameUser::instance->nowTheme, 0);
    ASSERT_TRUE(w.h().Press(kThemeButton));
    ASSERT_EQ(GameUser::instance->nowTheme, 1);
  }
  test::SceneWorld again(folder.path().string());
  EXPECT_EQ(GameUser::instance->nowTheme, 1);
  BkgPanel& bkg = *again.ui().bkgPanel;
  // The second world has the shipped themes, not the three made above; what was saved is the index
  // 1, so the colours come from the shipped list.
  const Theme& shipped = bkg.themeSprite.at(1);
  EXPECT_EQ(bkg.bkgImgs[0]->color(), shipped.top) << "the menu's first start shows the saved theme";
  EXPECT_EQ(bkg.bkgImgs[0]->bottomColor(), shipped.bottom);
  ASSERT_FALSE(bkg.accentImgs.empty());
  for (const Image* accent : bkg.accentImgs) EXPECT_EQ(accent->color(), shipped.accent) << accent->view().Path();
}

TEST(TopPanelTest, ThePressMarksTheChristmasDaysOnceAndForAll) {
  struct Case {
    Date first;
    bool after;
  };
  const Case cases[] = {{{12, 21}, false}, {{12, 22}, true}, {{1, 2}, true}, {{1, 4}, false}};
  for (const Case& c : cases) {
    test::SceneWorld w;
    TopPanel& top = *w.ui().topPanel;
    // Replaces the clock. The lambda refers to the loop's case, which outlives this iteration's
    // world.
    top.today = [&c] { return c.first; };
    ASSERT_TRUE(w.h().Press(kThemeButton));
    EXPECT_EQ(GameUser::instance->forceChristmas, c.after) << c.first.month << "/" << c.first.day;
    // 1 July is outside the Christmas days, so the second press would show if the flag were
    // cleared again or set on any date.
    top.today = [] { return Date{7, 1}; };
    ASSERT_TRUE(w.h().Press(kThemeButton));
    EXPECT_EQ(GameUser::instance->forceChristmas, c.after) << "once set it stays set";
  }
}

TEST(TopPanelTest, TheIconSpinsFiveSecondsAfterShowingThenNowAndThenUntilTheButtonIsUsed) {
  test::SceneWorld w;
  TopPanel& top = *w.ui().topPanel;
  View& icon = *top.themeIcon;
  ASSERT_FALSE(GameUser::instance->forceTheme);
  // waiRotTim is the time in seconds until the next spin and rotTim what is left of the running
  // one; -1 means that the timer is idle.
  ASSERT_GT(top.waiRotTim, 4.0f) << "the first spin waits 5 s from the showing";
  EXPECT_LT(top.rotTim, 0);
  // Two frames beyond the wait, so the spin has just begun and nearly all of its one second is
  // left.
  w.h().StepFrames(static_cast<int64_t>(top.waiRotTim * 60) + 2);
  EXPECT_FLOAT_EQ(top.waiRotTim, -1);
  ASSERT_GT(top.rotTim, 0.9f);
  // Thirty frames are half a second, half of a 360-degree turn. At 6 degrees a frame, the
  // tolerance of 8 allows for about one frame either way.
  w.h().StepFrames(30);
  EXPECT_NEAR(icon.LocalEuler().z, -180, 8) << "half a clockwise turn after half a second";
  // Together with the frames before, this passes the 60 frames of a full spin, after which the
  // icon must stand exactly upright.
  w.h().StepFrames(32);
  EXPECT_FLOAT_EQ(top.rotTim, -1);
  EXPECT_FLOAT_EQ(icon.LocalEuler().z, 0);
  // The next wait lies between 30 and 60 seconds; the 0.1 allows for frames that have already run
  // off it.
  EXPECT_GE(top.waiRotTim, 30 - 0.1f);
  EXPECT_LE(top.waiRotTim, 60);

  // The next spin starts; a press during it lets it finish, and no new one starts.
  w.h().StepFrames(static_cast<int64_t>(top.waiRotTim * 60) + 12);
  ASSERT_GT(top.rotTim, 0);
  ASSERT_TRUE(w.h().Press(kThemeButton));
  w.h().StepSeconds(1.2);
  EXPECT_FLOAT_EQ(icon.LocalEuler().z, 0);
  // A new wait is still set when the last spin ends. The button's use shows only when that wait
  // runs out and no spin follows.
  ASSERT_GT(top.waiRotTim, 0);
  w.h().StepFrames(static_cast<int64_t>(top.waiRotTim * 60) + 30);
  EXPECT_FLOAT_EQ(top.rotTim, -1);
  EXPECT_FLOAT_EQ(top.waiRotTim, -1);
  EXPECT_FLOAT_EQ(icon.LocalEuler().z, 0);
}

TEST(TopPanelTest, AWatchedVideoGivesOneTipOfARandomKindAndAnUnwatchedOneNothing) {
  test::SceneWorld w;
  const int before = Tips();
  ASSERT_TRUE(w.h().Press(kRewardButton));
  ASSERT_TRUE(w.Shown(std::string(SceneRegistry::kKeptName) + "/Ads/Rewarded"));
  // Long enough for the video to play to its end, which is what earns the tip.
  w.h().StepSeconds(6);
  EXPECT_EQ(Tips(), before + 1);
  ASSERT_NE(Base::_instance, nullptr);
  EXPECT_EQ(Base::_instance->randomRewardCount, 1);
  EXPECT_GE(Base::_instance->randomRewardindex, 0);
  EXPECT_LE(Base::_instance->randomRewardindex, 2);
  EXPECT_TRUE(w.Shown("RewardPopup")) << "the reward pop-up announces it";
  ASSERT_TRUE(w.h().Press("RewardPopup/Card/Ok"));

  // Closed before its end: nothing.
  w.h().StepFrames(2);  // the next video loads
  ASSERT_TRUE(w.h().Press(kRewardButton));
  w.h().StepSeconds(1);
  ASSERT_TRUE(w.h().Press(std::string(SceneRegistry::kKeptName) + "/Ads/" + HouseAds::kRewardedClosePath));
  w.h().StepFrames(2);
  // Still one more than at the start: the tip from the first video, and none from the one closed
  // after a second.
  EXPECT_EQ(Tips(), before + 1);
  EXPECT_TRUE(test::LogHas("NO REWARD"));
}

// How much the theme button's glyph area changes from pixel to pixel, along rows and columns:
// an edge drawn smooth changes gradually, a jagged one in steps and specks.
int64_t Roughness(test::FlowWorld& w) {
  const View& button = *w.root().Find(kThemeButton);
  const Scene& scene = w.h.scene();
  const Vec2 centre = scene.RootToScreen(button.ToRoot().Apply({0, 0}));
  // The radius is 36% of the button's width, converted to screen pixels, so the circle stays
  // inside the button.
  const int r = static_cast<int>(0.36f * button.Size().x * scene.Scale());
  const FrameImage frame = w.h.engine().LastFrame();
  const auto light = [&](int x, int y) {
    const FrameImage::Rgba p = frame.Pixel(static_cast<int>(centre.x) + x, static_cast<int>(centre.y) + y);
    return p.r + p.g + p.b;
  };
  int64_t rough = 0;
  for (int y = -r; y <= r; ++y)
    for (int x = -r; x <= r; ++x) {
      // A disc covers the same area however the glyph is turned; the corners of a square would
      // take in different parts.
      if (x * x + y * y > r * r) continue;
      // Compares each pixel with its right and lower neighbours, so that each pair is counted
      // once.
      rough += std::abs(light(x + 1, y) - light(x, y)) + std::abs(light(x, y + 1) - light(x, y));
    }
  return rough;
}

// The spinning theme glyph keeps the soft edge it has upright: turned, it is not jagged.
TEST(TopPanelTest, TheSpinningThemeGlyphIsDrawnAsSmoothAsUpright) {
  test::FlowWorld::Options o;
  o.width = 1080;
  o.height = 1920;
  test::FlowWorld w(o);
  const TopPanel& top = *w.ui().topPanel;
  ASSERT_TRUE(top.themeIcon);
  ASSERT_EQ(top.themeIcon->LocalEuler().z, 0);
  // Measured before the first spin starts, as the reference for the turned glyph.
  const int64_t upright = Roughness(w);
  ASSERT_GT(upright, 0);
  // The first spin starts about 5 seconds in, so 8 seconds of frames reach it. Angles between 30
  // and 80 degrees keep the edges away from the pixel grid, where even an unsmoothed edge could
  // look clean.
  ASSERT_TRUE(
      w.StepUntil([&] { return top.themeIcon->LocalEuler().z < -30 && top.themeIcon->LocalEuler().z > -80; }, 8 * 60));
  const int64_t turned = Roughness(w);
  // Jagged, this comes to about 1.16 times the upright figure; smooth, about 1.06.
  EXPECT_LT(turned, upright * 11 / 10) << "upright " << upright;
}

}  // namespace
}  // namespace qm
