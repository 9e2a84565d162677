/*
 * Places two round buttons in the top corners of the screen and hands them to TopPanel. The theme
 * button hangs under a parent view with an Animator, so the slide moves the parent and leaves the
 * button's own position alone. Its image joins the BkgPanel's accent list, while the reward button
 * keeps its fixed gold.
 */
#include "app/layout/top_layout.h"

#include "app/layout/panel_kit.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/view.h"
#include "screens/bkg_panel.h"
#include "screens/top_panel.h"

namespace qm {
namespace {

constexpr float kButton = 128;
constexpr Vec2 kCorner{108, -108};
// How far up the theme button goes when slid out of view.
constexpr float kSlide = 260;
constexpr float kSlideSeconds = 0.25f;
constexpr Color kGold = Color::Rgb(242, 168, 24);
constexpr Color kBadge = PanelKit::kRose;

// Makes a holder anchored to a top corner, with its centre 108 in from both edges. An anchorX of 0
// gives the left corner; 1 flips the x offset to -108 for the right one.
View& Corner(View& v, const char* name, float anchorX) {
  const Vec2 at{anchorX > 0 ? -kCorner.x : kCorner.x, kCorner.y};
  View& corner = PanelKit::Place(v, name, {kButton + 24, kButton + 24}, at);
  corner.SetAnchors({anchorX, 1});
  return corner;
}

}  // namespace

TopPanel& BuildTopPanel(View& v, BkgPanel& bkg) {
  v.SetActive(false);
  v.Stretch();
  TopPanel& panel = v.AddComponent<TopPanel>();

  View& themeParent = Corner(v, "ThemeParent", 0);
  Button& theme = PanelKit::RoundButton(themeParent, "Theme", kButton, {}, "◐", PanelKit::kWhite, PanelKit::kWhite);
  theme.onClick.Add(&panel, &TopPanel::OnTheme);
  bkg.accentImgs.push_back(theme.view().GetComponent<Image>());
  panel.themeIcon = theme.view().Find("Icon");
  using Pose = Animator::Pose;
  Animator& slide = themeParent.AddComponent<Animator>();
  // The two clips mirror each other: "Shown" goes from the raised pose to rest, "Hidden" from rest
  // to the raised pose. The holder's lower edge rests at -184, so raising it by 260 puts it 76
  // above the screen.
  slide.AddState("Shown", Animator::Clip::Between(kSlideSeconds, Pose{{0, kSlide}, {1, 1}, 0, 1}, {}));
  slide.AddState("Hidden", Animator::Clip::Between(kSlideSeconds, {}, Pose{{0, kSlide}, {1, 1}, 0, 1}));
  slide.AddTransition("Shown", BasePanel::kAnimState, 0);
  slide.AddTransition("Hidden", BasePanel::kAnimState, 1);
  panel.themeParentAnim = &slide;

  View& video = Corner(v, "Video", 1);
  Button& reward = PanelKit::RoundButton(video, "Reward", kButton, {}, "★", PanelKit::kCard, kGold);
  reward.onClick.Add(&panel, &TopPanel::OnRandomReward);
  // At 46 across and 46 up, the badge's centre is about 65 from the button's, just on the rim of
  // its 64 radius.
  View& badge = PanelKit::Place(reward.view(), "Badge", {64, 64}, {46, 46});
  PanelKit::Paint(badge, Image::Shape::Disc, kBadge);
  // Narrower than the disc, so the count keeps clear of its rim.
  PanelKit::Text(badge, "Count", {52, 64}, {}, PanelKit::kBadgeText, PanelKit::kWhite).SetText("+1");
  panel.buttons = {&theme, &reward};
  return panel;
}

}  // namespace qm
