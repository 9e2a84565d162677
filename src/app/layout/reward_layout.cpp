/*
 * Puts together a pop-up with a title, a tip picture, a text and one Ok button, and wires it to
 * its RewardPopup component. The component is made right after the card, so the parts built next
 * can be handed to it as pointers or as glyphs with their colours. Ok and the back key both end in
 * OnClose.
 */
#include "app/layout/reward_layout.h"

#include "app/layout/panel_kit.h"
#include "app/layout/tip_glyphs.h"
#include "engine/ui/back_key_target.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/view.h"
#include "screens/reward_popup.h"

namespace qm {
namespace {

constexpr Vec2 kCard{800, 760};
constexpr float kTip = 220;
constexpr float kOk = 150;
constexpr Color kGlow = Color::Rgb(255, 214, 102);
constexpr Color kOkColor = PanelKit::kGo;

}  // namespace

RewardPopup& BuildRewardPopup(View& v) {
  v.SetActive(false);
  v.Stretch();
  PanelKit::Shade(v);
  View& card = PanelKit::Card(v, "Card", kCard, {0, 40});
  RewardPopup& popup = v.AddComponent<RewardPopup>();
  v.AddComponent<BackKeyTarget>([&popup] { popup.OnClose(); });
  popup.title = &PanelKit::Text(card, "Title", {kCard.x - 120, 120}, {0, kCard.y / 2 - 100}, PanelKit::kTitleText,
                                PanelKit::kInk);

  // The glow is 280 across against the tip's 220 on the same centre, which leaves a faint ring 30
  // wide. It is placed before the tip so that the tip lies over it.
  View& glow = PanelKit::Place(card, "Glow", {kTip + 60, kTip + 60}, {0, 60});
  PanelKit::Paint(glow, Image::Shape::Disc, kGlow.WithAlpha(0.35f));
  View& tip = PanelKit::Place(card, "Tip", {kTip, kTip}, {0, 60});
  popup.tipImg = &PanelKit::Paint(tip, Image::Shape::Disc, kGlow);
  PanelKit::BoldLabel(tip, 120, PanelKit::kWhite).SetText(TipGlyphs::kLight);
  popup.lightSpr = {TipGlyphs::kLight, PanelKit::kWhite, kGlow};
  popup.removeSpr = {TipGlyphs::kRemove, PanelKit::kWhite, kGlow};
  popup.undoSpr = {TipGlyphs::kUndo, PanelKit::kWhite, kGlow};

  View& body = PanelKit::Place(card, "Body", {kCard.x - 120, 110}, {0, -150});
  popup.bodyText = &PanelKit::BoldLabel(body, PanelKit::kBodyText, PanelKit::kInk);
  popup.bodyText->wrap = true;

  // A y of -380 is the card's bottom edge, so half of the button hangs below the card.
  PanelKit::RoundButton(card, "Ok", kOk, {0, -kCard.y / 2}, "✔", kOkColor, PanelKit::kWhite)
      .onClick.Add(&popup, &RewardPopup::OnClose);
  return popup;
}

}  // namespace qm
