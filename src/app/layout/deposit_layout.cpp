/*
 * Assembles the deposit screen from back to front: shade, card, price well, two channel pills,
 * close button and support mail button. Views are found by name and path, so the names here are a
 * contract with the screen, not just labels. DepositInfoUI is added last, when the whole tree
 * stands, and the back key is then tied to the same close call. No press handler is attached to
 * the buttons here.
 */
#include "app/layout/deposit_layout.h"

#include <string>

#include "app/layout/panel_kit.h"
#include "engine/ui/back_key_target.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/view.h"
#include "payment/deposit_info_ui.h"
#include "screens/support_mail.h"

namespace qm {
namespace {

constexpr Vec2 kCard{900, 1000};
constexpr float kTop = kCard.y / 2;
constexpr Vec2 kChannel{760, 150};
constexpr Color kPaypal = Color::Rgb(0, 112, 186);
constexpr Color kCardBlue = PanelKit::kInk;

// A channel: a pill in the channel's colour with its mark on the left and its name.
Button& ChannelButton(View& parent, const char* name, float y, const char* mark, const char* text, Color fill) {
  // Pill() paints the shape and takes presses but adds no Button, hence the AddComponent at the
  // end.
  View& v = PanelKit::Pill(parent, name, kChannel, {0, y}, fill, true);
  View& badge = PanelKit::Place(v, "Mark", {108, 108}, {-kChannel.x / 2 + 80, 0});
  PanelKit::Paint(badge, Image::Shape::Disc, PanelKit::kWhite);
  // The glyph takes the pill's fill colour, so it looks cut out of the white disc.
  PanelKit::Text(badge, "Glyph", {108, 108}, {}, 60, fill).SetText(mark);
  PanelKit::Translated(
      PanelKit::Text(v, "Text", {kChannel.x - 260, kChannel.y}, {40, 0}, PanelKit::kButtonText, PanelKit::kWhite),
      text);
  return v.AddComponent<Button>();
}

}  // namespace

DepositInfoUI& BuildDepositInfoUI(View& v) {
  v.Stretch();
  PanelKit::Shade(v);
  View& card = PanelKit::Card(v, "No_Main", kCard, {});
  View& info = PanelKit::Place(card, "Info", {kCard.x, kCard.y - 220}, {0, 30});
  // Info is 780 high, so its top is at 390; a centre at 240 with half of 260 above it leaves a 20
  // unit margin.
  View& amount = PanelKit::Place(info, "Amount", {kCard.x - 120, 260}, {0, (kCard.y - 220) / 2 - 150});
  PanelKit::Paint(amount, Image::Shape::RoundedRect, PanelKit::kWell).SetCornerRadius(40);
  PanelKit::Translated(
      PanelKit::Text(amount, "Caption", {kCard.x - 200, 70}, {0, 72}, PanelKit::kLabelText, PanelKit::kInkSoft),
      "Total (USD)");
  PanelKit::Text(amount, "Value", {kCard.x - 200, 140}, {0, -30}, PanelKit::kCountText, PanelKit::kInk);
  View& channels = PanelKit::Place(info, "Channels", {kCard.x, 360}, {0, -130});
  ChannelButton(channels, "OnPaypal", 95, "P", "PayPal", kPaypal);
  ChannelButton(channels, "OnCredit", -95, "▤", "Credit card", kCardBlue);
  PanelKit::CloseButton(card, "OnClose", kCard);
  View& contact = PanelKit::Place(card, "Contact", {kCard.x - 120, 110}, {0, -kTop + 90});
  View& mail = PanelKit::Place(contact, "Button", {520, 96}, {});
  Image& face = PanelKit::Paint(mail, Image::Shape::RoundedRect, PanelKit::kWell);
  face.SetCornerRadius(48);
  face.raycastTarget = true;
  PanelKit::Translated(PanelKit::Text(mail, "Text", {480, 90}, {}, PanelKit::kLabelText, PanelKit::kInk), "Contact us",
                       "✉  ");
  mail.AddComponent<Button>();
  // The mail hook is static: one function serves every DepositInfoUI, and a later assignment
  // replaces it for all.
  DepositInfoUI::sendSupportMail = [] { return SupportMail::Send(); };
  DepositInfoUI& deposit = v.AddComponent<DepositInfoUI>();
  v.AddComponent<BackKeyTarget>([&deposit] { deposit.OnCloseBtn(); });
  return deposit;
}

}  // namespace qm
