/*
 * Builds the rating pop-up: a dim layer that stays still, and a holder that the panel can scale
 * together with the card inside it. Pressing a star sends its index to the panel, while the later
 * button, the cross and the back key all end in the same method. The later button and the
 * thank-you text share one place, and the panel gets pointers to both so that it can swap them.
 */
#include "app/layout/rate_layout.h"

#include <string>

#include "app/layout/panel_kit.h"
#include "engine/ui/back_key_target.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/view.h"
#include "screens/label_fit.h"
#include "screens/rate_panel.h"

namespace qm {
namespace {

constexpr Vec2 kCard{880, 820};
constexpr int kStars = 5;
constexpr float kStar = 136;
// Leaves 16 units between stars of 136. Five steps make a row of 760, which fits the card's 880.
constexpr float kStarGap = 152;
constexpr float kStarsY = -20;
constexpr Vec2 kLater{400, 120};
constexpr float kLowerY = -260;
constexpr Color kGold = Color::Rgb(255, 190, 40);

Label& WrappedText(View& parent, const char* name, Vec2 size, Vec2 pos, float fontSize, Color color) {
  // Built on BoldLabel because PanelKit::Text is meant for a single line.
  Label& label = PanelKit::BoldLabel(PanelKit::Place(parent, name, size, pos), fontSize, color);
  label.wrap = true;
  return label;
}

}  // namespace

RatePanel& BuildRatePanel(View& v) {
  v.SetActive(false);
  v.Stretch();
  PanelKit::Shade(v);
  // The card grows and shrinks with its shadow.
  View& popup = PanelKit::Place(v, "Popup", kCard, {0, 40});
  View& card = PanelKit::Card(popup, "Card", kCard, {});
  RatePanel& panel = v.AddComponent<RatePanel>();
  v.AddComponent<BackKeyTarget>([&panel] { panel.OnLater(); });
  panel.popupChild = &popup;

  // Clear of the close button in every language: a longer title wraps, then gets smaller.
  panel.title = &PanelKit::Text(card, "Title", {kCard.x - 300, 120}, {0, kCard.y / 2 - 110}, PanelKit::kTitleText,
                                PanelKit::kInk);
  panel.des1 = &WrappedText(card, "Description", {kCard.x - 140, 110}, {0, kCard.y / 2 - 230}, PanelKit::kBodyText,
                            PanelKit::kInkSoft);

  View& stars = PanelKit::Place(card, "Stars", {kStarGap * kStars, kStar}, {0, kStarsY});
  for (int i = 0; i < kStars; ++i) {
    // Centres the row on 0: for five stars x is -304, -152, 0, 152 and 304. Dividing by 2.0f keeps
    // the half step that an even number of stars would need.
    const float x = (static_cast<float>(i) - (kStars - 1) / 2.0f) * kStarGap;
    View& star = PanelKit::Place(stars, "Star" + std::to_string(i), {kStar, kStar}, {x, 0});
    Image& picture = PanelKit::Paint(star, Image::Shape::Disc, PanelKit::kWell);
    picture.raycastTarget = true;
    PanelKit::BoldLabel(star, 92, PanelKit::kOff).SetText("★");
    // The index is captured by value, since the loop variable is gone by the time of a press. It
    // counts from 0 at the left.
    star.AddComponent<Button>().onClick.Add(&panel, [&panel, i] { panel.Rate(i); });
    // Pushed in loop order, so an entry's position in the list equals the index its button passes
    // to Rate.
    panel.starBtn.push_back(&star);
  }
  // Only stored here; the stars themselves start in the grey look drawn above.
  panel.ratedSpr = {"★", kGold, Color::Rgb(255, 240, 200)};

  View& later = PanelKit::Pill(card, "Later", kLater, {0, kLowerY}, PanelKit::kWell);
  later.AddComponent<Button>().onClick.Add(&panel, &RatePanel::OnLater);
  panel.later = &PanelKit::Text(later, "Text", kLater - Vec2{60, 0}, {}, PanelKit::kButtonText, PanelKit::kInk);
  panel.laterBtn = &later;

  View& thanks = PanelKit::Place(card, "Thanks", {kCard.x - 120, 180}, {0, kLowerY});
  panel.des2 = &WrappedText(thanks, "Text", {kCard.x - 140, 180}, {}, PanelKit::kBodyText, PanelKit::kInk);
  // Starts off because it stands at the later button's height; with both visible they would
  // overlap.
  thanks.SetActive(false);
  panel.thanksContainer = &thanks;

  // The cross is centred at (360, 330), so its left edge is at 312, 22 units clear of the title's
  // box, which ends at 290.
  PanelKit::CloseButton(card, "Close", kCard, PanelKit::kPopupClose, PanelKit::kPopupCloseInset)
      .onClick.Add(&panel, &RatePanel::OnLater);
  return panel;
}

}  // namespace qm
