/*
 * Lays out the gradient, the snow layer and the corner badge as children of the given view, then
 * passes them with the loaded themes to a BkgPanel and selects the first theme.
 */
#include "app/layout/bkg_layout.h"

#include "app/layout/panel_kit.h"
#include "engine/ui/view.h"
#include "engine/ui/window_fill.h"
#include "screens/bkg_panel.h"
#include "screens/snow_fall.h"
#include "screens/theme_table.h"

namespace qm {
namespace {

constexpr Color kBadge = PanelKit::kRose;
constexpr float kBadgeSize = 40;

}  // namespace

BkgPanel& BuildBkgPanel(View& v) {
  v.SetActive(false);
  v.Stretch();
  View& background = v.AddChild("Background");
  background.Stretch();
  background.AddComponent<WindowFill>();
  Image& gradient = PanelKit::Paint(background, Image::Shape::Gradient, PanelKit::kWhite);
  View& snow = v.AddChild("Snow");
  snow.Stretch();
  snow.AddComponent<WindowFill>();
  snow.AddComponent<SnowFall>();
  View& noti = PanelKit::Place(v, "Noti", {kBadgeSize, kBadgeSize}, {-60, -60});
  // Moves the anchor to the top right corner; the 40-unit badge, centred 60 in from it, leaves a
  // gap of 40 on both sides.
  noti.SetAnchors({1, 1});
  PanelKit::Paint(noti, Image::Shape::Disc, kBadge);

  BkgPanel& panel = v.AddComponent<BkgPanel>();
  panel.bkgImgs = {&gradient};
  panel.themeSprite = ThemeTable::Load(ThemeTable::DefaultPath());
  panel.themeCount = static_cast<int32_t>(panel.themeSprite.size());
  panel.notiGo = &noti;
  panel.snow = &snow;
  // Selected last, once the images and the theme list are set.
  panel.SelectTheme(0);
  return panel;
}

}  // namespace qm
