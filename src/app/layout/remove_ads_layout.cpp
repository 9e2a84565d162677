/*
 * Builds a small pop-up that tells the player about removing ads: a dim layer, and a holder with a
 * card that shows a crossed-out "AD" sign, one line of table text and a closing cross. The panel
 * receives the holder for its scaling and the text label. The cross and the back key both call the
 * same close method.
 */
#include "app/layout/remove_ads_layout.h"

#include "app/layout/panel_kit.h"
#include "engine/ui/back_key_target.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/view.h"
#include "screens/remove_ads_popup.h"

namespace qm {
namespace {

constexpr Vec2 kCard{800, 600};
constexpr float kMark = 200;
constexpr Color kMarkColor = PanelKit::kRose;

}  // namespace

RemoveAdsPopup& BuildRemoveAdsPopup(View& v) {
  v.SetActive(false);
  v.Stretch();
  // Added to the full-screen view and not to the holder, so the dim layer keeps its size while the
  // card scales.
  PanelKit::Shade(v);
  // The card grows and shrinks with its shadow.
  View& holder = PanelKit::Place(v, "Popup", kCard, {0, 40});
  View& card = PanelKit::Card(holder, "Card", kCard, {});
  RemoveAdsPopup& popup = v.AddComponent<RemoveAdsPopup>();
  v.AddComponent<BackKeyTarget>([&popup] { popup.OnClose(); });
  popup.popupChild = &holder;

  View& mark = PanelKit::Place(card, "Mark", {kMark, kMark}, {0, 90});
  PanelKit::Paint(mark, Image::Shape::Ring, kMarkColor).SetRingThickness(0.14f);
  PanelKit::Text(mark, "Glyph", {kMark, kMark}, {}, 64, kMarkColor).SetText("AD");
  // The bar is 184 long and 14 thick, so it stays inside the 200-unit ring. It comes after the
  // glyph and is therefore drawn across the letters.
  View& slash = PanelKit::Place(mark, "Slash", {kMark * 0.92f, kMark * 0.07f}, {});
  slash.SetLocalEuler({0, 0, -45});
  // The radius is half of the bar's thickness, 7 of 14 units, which makes its ends fully round.
  PanelKit::Paint(slash, Image::Shape::RoundedRect, kMarkColor).SetCornerRadius(kMark * 0.035f);
  popup.bodyText = &PanelKit::WordText(card, "Body", WordIDs::IAP_removeads, {kCard.x - 120, 100}, {0, -140},
                                       PanelKit::kBodyText, PanelKit::kInk);
  PanelKit::CloseButton(card, "Close", kCard, PanelKit::kPopupClose, PanelKit::kPopupCloseInset)
      .onClick.Add(&popup, &RemoveAdsPopup::OnClose);
  return popup;
}

}  // namespace qm
