/*
 * Builds the result screen once, creating its views from back to front, and gives the panel
 * pointers to what it changes later: the title, the score lines, the new-best pill and the
 * animators. Button clicks go straight to the panel's methods. The panel gets pointers, not
 * copies, so these views must live as long as it uses them. The continue button's image also goes
 * into the background panel's list of accent images.
 */
#include "app/layout/pass_layout.h"

#include "app/layout/panel_kit.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/view.h"
#include "screens/bkg_panel.h"
#include "screens/pass_panel.h"

namespace qm {
namespace {

constexpr Vec2 kCard{900, 700};
// The card spans y -110 to 590 (240 less and plus half of 700). The continue button's top edge is
// at -290 + 125 = -165, which leaves 55 units between them.
constexpr float kCardY = 240;
constexpr float kContinue = 250;
constexpr float kContinueY = -290;
constexpr float kRowY = -590;
// The three lower buttons have their centres 250 apart; at 140 wide, 110 units stay free between
// neighbours.
constexpr float kRowGap = 250;
constexpr float kRowButton = 140;
constexpr Color kGold = Color::Rgb(255, 201, 60);
constexpr Color kPraise = Color::Rgb(232, 120, 64);
constexpr float kPraiseSeconds = 0.45f;
constexpr float kBestY = -235;
constexpr Vec2 kNewBest{520, 96};
constexpr float kNewBestSeconds = 0.3f;

void AddTitleAnimation(View& title, PassPanel& panel) {
  using Pose = Animator::Pose;
  Animator& anim = title.AddComponent<Animator>();
  // Both states end in the same default pose, so the title rests alike whichever of them ran last;
  // the praise only starts lower, smaller and tilted.
  anim.AddState(PassPanel::kTitleIdle, Animator::Clip::Hold({}));
  anim.AddState(PassPanel::kTitlePraise,
                Animator::Clip::Between(kPraiseSeconds, Pose{{0, -20}, {0.4f, 0.4f}, -8, 0}, {}, Ease::OutBack));
  panel.labTitleAnim = &anim;
}

// A gold pill with a crown over the best line's place, popping in with the title.
void AddNewBest(View& card, PassPanel& panel) {
  View& pill = PanelKit::Pill(card, "NewBest", kNewBest, {0, kBestY}, kGold, true);
  // A pill takes presses by default. This one is only a badge, so its image is told not to.
  pill.GetComponent<Image>()->raycastTarget = false;
  PanelKit::Text(pill, "Glyph", {kNewBest.y, kNewBest.y}, {-kNewBest.x / 2 + kNewBest.y * 0.62f, 2},
                 PanelKit::kButtonText, PanelKit::kWhite)
      .SetText("♛");
  // The text starts just right of the crown. It is 520 - 163.2 = 356.8 wide and centred at 28.8,
  // so it spans -149.6 to 207.2, while the crown's box ends at about -152.5.
  const float textWidth = kNewBest.x - kNewBest.y * 1.7f;
  PanelKit::WordText(pill, "Text", WordIDs::Pass_new_best, {textWidth, kNewBest.y}, {kNewBest.y * 0.3f, 0},
                     PanelKit::kButtonText, PanelKit::kWhite);
  using Pose = Animator::Pose;
  Animator& anim = pill.AddComponent<Animator>();
  anim.AddState("Idle", Animator::Clip::Hold({}));
  anim.AddState(PassPanel::kNewBestPop,
                Animator::Clip::Between(kNewBestSeconds, Pose{{}, {0.6f, 0.6f}, 0, 0}, {}, Ease::OutBack));
  panel.newBest = &pill;
  panel.newBestAnim = &anim;
  // Starts switched off, with both pointers already set so that the panel can show and animate it.
  pill.SetActive(false);
}

}  // namespace

PassPanel& BuildPassPanel(View& v, BkgPanel& bkg) {
  v.SetActive(false);
  v.Stretch();
  PassPanel& panel = v.AddComponent<PassPanel>();
  panel.switchAnim = &PanelKit::SwitchAnim(v);

  View& card = PanelKit::Card(v, "Card", kCard, {0, kCardY});
  // Centred on the card's top edge, so half of the disc, 90 units, stands out above the card.
  View& crown = PanelKit::Place(card, "Crown", {180, 180}, {0, kCard.y / 2});
  PanelKit::Paint(crown, Image::Shape::Disc, kGold);
  PanelKit::Text(crown, "Glyph", {180, 180}, {0, 4}, 96, PanelKit::kWhite).SetText("♛");
  panel.labTitle = &PanelKit::Text(card, "Title", {780, 140}, {0, 150}, PanelKit::kTitleText, kPraise);
  panel.labTitle->SetText("AWESOME!");
  AddTitleAnimation(panel.labTitle->view(), panel);
  panel.labNow = &PanelKit::Text(card, "Score", {800, 220}, {0, -50}, PanelKit::kResultScoreText, PanelKit::kInk);
  panel.labBest = &PanelKit::Text(card, "Best", {780, 80}, {0, kBestY}, PanelKit::kBodyText, PanelKit::kInkSoft);
  // Comes after the best line, at the same height, so that the pill is drawn over it.
  AddNewBest(card, panel);

  Button& next =
      PanelKit::RoundButton(v, "Continue", kContinue, {0, kContinueY}, "▶", PanelKit::kWhite, PanelKit::kWhite);
  next.onClick.Add(&panel, &PassPanel::OnGoOn);
  // The triangle's weight sits left of its box: nudged right, it looks centred.
  next.view().Find("Icon")->SetAnchoredPosition({10, 0});
  // The white passed above is only a starting colour; the button gets its accent through this
  // list.
  bkg.accentImgs.push_back(next.view().GetComponent<Image>());

  PanelKit::RoundButton(v, "Menu", kRowButton, {-kRowGap, kRowY}, "⌂", PanelKit::kCard, PanelKit::kInk)
      .onClick.Add(&panel, &PassPanel::OnClose);
  PanelKit::RoundButton(v, "Setting", kRowButton, {0, kRowY}, "⚙", PanelKit::kCard, PanelKit::kInk)
      .onClick.Add(&panel, &PassPanel::OnSetting);
  PanelKit::RoundButton(v, "Rate", kRowButton, {kRowGap, kRowY}, "★", kGold, PanelKit::kWhite)
      .onClick.Add(&panel, &PassPanel::OnRate);
  return panel;
}

}  // namespace qm
