#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/layout/panel_kit.h"
#include "engine/ui/label.h"
#include "engine/ui/view.h"
#include "screens/label_fit.h"
#include "screens/scene_world.h"

namespace qm {
namespace {

// Views whose label draws a symbol (an icon, a mark, a dot's number), sized to its picture.
bool IsGlyph(const View& v) {
  static const std::set<std::string> kGlyphNames{"Glyph", "Icon", "Arrow", "Tip", "TipImg", "Number"};
  return kGlyphNames.contains(v.Name()) || v.Name().starts_with("Star");
}

struct Found {
  std::string path;
  float size;
};

// Subtrees with sizes of their own: the ad strip scales its text with its height, and the
// waiting overlay's hint is small print.
bool BuiltElsewhere(const View& v) { return v.Name() == "Banner" || v.Name() == "WaittingUI"; }

// Every text label under `v` with the size it was built at (LabelFit may have shrunk it since).
void Collect(const View& v, const std::string& path, std::vector<Found>& out) {
  if (BuiltElsewhere(v)) return;
  if (const Label* label = v.GetComponent<Label>(); label && !IsGlyph(v)) {
    const LabelFit* fit = v.GetComponent<LabelFit>();
    out.push_back({path, fit ? fit->fontSize : label->fontSize()});
  }
  for (const auto& child : v.Children()) Collect(*child, path + "/" + child->Name(), out);
}

bool IsRoleOrFigure(float size) {
  const auto has = [size](const auto& sizes) { return std::ranges::find(sizes, size) != sizes.end(); };
  return has(PanelKit::kRoleTexts) || has(PanelKit::kFigureTexts);
}

// Each role of text has one size on every screen: a builder's one-off size shows up here.
TEST(TextRolesTest, EveryLabelOfEveryScreenHasItsRolesSize) {
  test::SceneWorld w;
  std::vector<Found> labels;
  Collect(w.root(), w.root().Name(), labels);
  for (const Found& f : labels) EXPECT_TRUE(IsRoleOrFigure(f.size)) << f.path << " is " << f.size;

  // The walk reached the pop-ups and the payment screens, not only the menu.
  struct Case {
    const char* path;
    float size;
  };
  const Case cases[] = {
      {"/PausePanel/", PanelKit::kTitleText},    {"/PassPanel/", PanelKit::kTitleText},
      {"/SettingPanel/", PanelKit::kTitleText},  {"/RevivePanel/", PanelKit::kCountText},
      {"/CreditCardUI/", PanelKit::kButtonText}, {"/PassPanel/", PanelKit::kResultScoreText},
      {"/Ads/Consent/", PanelKit::kTitleText},   {"/Ads/Interstitial/", PanelKit::kBadgeText},
  };
  for (const Case& c : cases) {
    const bool seen = std::ranges::any_of(
        labels, [&c](const Found& f) { return f.path.find(c.path) != std::string::npos && f.size == c.size; });
    EXPECT_TRUE(seen) << "no label of size " << c.size << " under " << c.path;
  }
}

}  // namespace
}  // namespace qm
