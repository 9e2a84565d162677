/*
 * Builds the revive offer: a dim layer and a card with a heart, a title, a countdown inside a
 * ring, a short text and a video button. The panel gets pointers to the count label and the video
 * icon, plus the two looks the icon can switch between. The ring's image goes into the background
 * panel's accent list, and clicks call the panel directly.
 */
#include "app/layout/revive_layout.h"

#include "app/layout/panel_kit.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/view.h"
#include "screens/bkg_panel.h"
#include "screens/revive_panel.h"

namespace qm {
namespace {

constexpr Vec2 kCard{840, 900};
constexpr float kHeart = 180;
constexpr float kTitleY = 280;
constexpr float kCountRing = 210;
// The ring spans 0 to 210. The title's box above ends at 225 and the body text below starts at
// -15, so 15 units stay free on both sides; a larger ring would need these moved too.
constexpr float kCountY = 105;
constexpr float kBodyY = -85;
constexpr Vec2 kVideo{640, 150};
constexpr float kVideoY = -275;
constexpr float kTextWidth = 720;
constexpr Color kHeartColor = PanelKit::kRose;
constexpr Color kVideoColor = PanelKit::kGo;
constexpr Color kVideoBusy = Color::Rgb(150, 160, 182);

}  // namespace

RevivePanel& BuildRevivePanel(View& v, BkgPanel& bkg) {
  v.SetActive(false);
  v.Stretch();
  RevivePanel& panel = v.AddComponent<RevivePanel>();
  panel.switchAnim = &PanelKit::SwitchAnim(v);
  PanelKit::Shade(v);

  View& card = PanelKit::Card(v, "Card", kCard, {0, 40});
  // Centred on the card's top edge, so its upper half stands out above the card.
  View& heart = PanelKit::Place(card, "Heart", {kHeart, kHeart}, {0, kCard.y / 2});
  PanelKit::Paint(heart, Image::Shape::Disc, kHeartColor);
  PanelKit::Text(heart, "Glyph", {kHeart, kHeart}, {0, -4}, 100, PanelKit::kWhite).SetText("❤");
  PanelKit::WordText(card, "Title", WordIDs::Revive_title, {kTextWidth, 110}, {0, kTitleY}, PanelKit::kTitleText,
                     PanelKit::kInk);

  View& ring = PanelKit::Place(card, "CountRing", {kCountRing, kCountRing}, {0, kCountY});
  // White is only the starting colour; the ring takes its accent through this list.
  bkg.accentImgs.push_back(&PanelKit::Paint(ring, Image::Shape::Ring, PanelKit::kWhite));
  ring.GetComponent<Image>()->SetRingThickness(0.12f);
  // Same size and centre as the ring and added after it, so the number is drawn in the ring's
  // middle.
  panel.labCount =
      &PanelKit::Text(card, "Count", {kCountRing, kCountRing}, {0, kCountY}, PanelKit::kCountText, PanelKit::kInk);
  PanelKit::WordText(card, "Text", WordIDs::Revive_text, {kTextWidth, 140}, {0, kBodyY}, PanelKit::kBodyText,
                     PanelKit::kInkSoft);

  View& video = PanelKit::Pill(card, "Video", kVideo, {0, kVideoY}, kVideoColor, true);
  video.AddComponent<Button>().onClick.Add(&panel, &RevivePanel::OnVideo);
  // The button's picture: a play mark at rest, a pause mark while its video plays.
  View& icon = PanelKit::Place(video, "Icon", {kVideo.y - 30, kVideo.y - 30}, {-kVideo.x / 2 + kVideo.y / 2, 0});
  panel.imgVideo = &PanelKit::Paint(icon, Image::Shape::Disc, PanelKit::kWhite);
  // Left without text or a colour of its own: the glyph and colours come from one of the looks
  // stored below.
  PanelKit::BoldLabel(icon, 56, {});
  // The order matters: the look at rest comes first, the one for a playing video second.
  panel.spVideoStatus = {{"▶", kVideoColor, PanelKit::kWhite}, {"❚❚", kVideoBusy, PanelKit::kWhite}};
  // The words fill what the icon leaves free: from -320 + 150 = -170 to 40 units before the right
  // edge, at 280. That is 450 wide, centred at 55.
  const float textLeft = -kVideo.x / 2 + kVideo.y;
  const float textWidth = kVideo.x / 2 - 40 - textLeft;
  PanelKit::WordText(video, "Text", WordIDs::IAP_video, {textWidth, kVideo.y}, {textLeft + textWidth / 2, 0},
                     PanelKit::kButtonText, PanelKit::kWhite);

  PanelKit::CloseButton(card, "Close", kCard, 104, 90).onClick.Add(&panel, &RevivePanel::OnClosePressed);
  return panel;
}

}  // namespace qm
