/*
 * Lays out the payment message: a card with a warning mark, a title, a wrapped message and two
 * buttons whose words are left unset here. It also connects the payment code to the rest of the
 * program by storing two functions on the notice class, one that looks up texts and one that
 * starts the support mail. Both are in place before the notice component is added.
 */
#include "app/layout/payment_notice_layout.h"

#include <string>

#include "app/layout/panel_kit.h"
#include "engine/services/text_table.h"
#include "engine/ui/back_key_target.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/view.h"
#include "payment/payment_notice.h"
#include "screens/support_mail.h"
#include "screens/text/localization.h"

namespace qm {
namespace {

constexpr Vec2 kCard{900, 860};
constexpr Vec2 kButton{360, 120};
constexpr Color kAccent = Color::Rgb(224, 112, 48);

Button& TextPill(View& card, const char* name, float x, Color fill, Color ink) {
  // All buttons share one line, 110 above the card's bottom edge: y = -430 + 110 = -320. Only x
  // differs between them.
  View& v = PanelKit::Pill(card, name, kButton, {x, -kCard.y / 2 + 110}, fill);
  PanelKit::Text(v, "Text", kButton - Vec2{40, 20}, {}, PanelKit::kBodyText, ink);
  return v.AddComponent<Button>();
}

}  // namespace

PaymentNotice& BuildPaymentNotice(View& v) {
  v.Stretch();
  PanelKit::Shade(v);
  View& card = PanelKit::Card(v, "Card", kCard, {});
  View& mark = PanelKit::Place(card, "Mark", {130, 130}, {0, kCard.y / 2 - 110});
  PanelKit::Paint(mark, Image::Shape::Disc, kAccent);
  PanelKit::Text(mark, "Glyph", {130, 130}, {}, 80, PanelKit::kWhite).SetText("!");
  PanelKit::Text(card, "Title", {kCard.x - 100, 90}, {0, kCard.y / 2 - 240}, PanelKit::kTitleText, PanelKit::kInk);
  // Several lines: wrapped at the card's width, not shrunk to one line.
  View& body = PanelKit::Place(card, "Message", {kCard.x - 120, 340}, {0, -20});
  Label& message = body.AddComponent<Label>();
  message.SetFontSize(PanelKit::kBodyText);
  message.SetColor(PanelKit::kInk);
  message.wrap = true;
  // With x at 215 and -215 and a width of 360, the buttons span 35 to 395 and -395 to -35, leaving
  // 70 units between them.
  TextPill(card, "OK", kCard.x / 4 - 10, PanelKit::kInk, PanelKit::kWhite);
  TextPill(card, "Contact", -kCard.x / 4 + 10, PanelKit::kWell, PanelKit::kInk);
  // The table is fetched on every call, not stored, so a text follows the language in use at that
  // moment. The function captures nothing and does not depend on this view.
  PaymentNotice::localize = [](std::string_view key) { return Localization::Table().Text(key); };
  PaymentNotice::contactUs = [] { return SupportMail::Send(); };
  PaymentNotice& notice = v.AddComponent<PaymentNotice>();
  // The notice is the topmost layer: the back key closes it before the screens under it.
  v.AddComponent<BackKeyTarget>([&notice] { notice.Hide(); });
  return notice;
}

}  // namespace qm
