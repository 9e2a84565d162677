/*
 * Lays out the card payment form on a full-screen view: a shaded backdrop, a card with a heading
 * and pay button, and between them a scrolling column of text fields. The CVC field also carries a
 * help picture, and a transparent layer over the whole form catches the tap that dismisses it.
 * Last comes the wiring: the deposit screen's hook shows the form for a commodity, and the back
 * key closes it.
 */
#include "app/layout/credit_card_layout.h"

#include <string>

#include "app/layout/panel_kit.h"
#include "engine/ui/back_key_target.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/view.h"
#include "payment/credit_card_ui.h"
#include "payment/deposit_info_ui.h"
#include "screens/disabled_look.h"

namespace qm {
namespace {

// Under the top bar's corner buttons and above the banner.
constexpr Vec2 kCard{960, 1520};
// Clear of the banner strip at the bottom.
constexpr float kCardY = -20;
// Positions on the card are measured from its centre, so this is its top edge, 760, and the pay
// button sits at -760 + 120 = -640.
constexpr float kTop = kCard.y / 2;
constexpr Vec2 kScroll{900, 1030};
// The scroll area spans -505 to 525, between the amount line, which ends at 550, and the pay
// button, which starts at -570.
constexpr float kScrollY = 10;
constexpr Vec2 kBox{800, 112};
// Holds a box with its title and notice: they reach 122 above the box's centre and 119 below it,
// 241 in all, which leaves 15 between rows.
constexpr float kRowHeight = 256;
// The 6 is the number of Field calls below; a new field needs it raised. The height is 1576
// against a scroll area of 1030, so 546 is left to scroll.
constexpr float kContentHeight = 6 * kRowHeight + 40;
constexpr Vec2 kPay{720, 140};
constexpr float kPayY = -kTop + 120;
constexpr Color kWrong = Color::Rgb(214, 84, 84);
constexpr Color kWrongMark = Color::Rgb(236, 120, 120);
constexpr Color kRight = Color::Rgb(64, 170, 110);
constexpr Color kAccent = PanelKit::kPayBlue;
constexpr Color kPayOff = Color::Rgb(170, 178, 196);
constexpr Color kBoxLine = Color::Rgb(208, 214, 228);
constexpr Color kStripe = Color::Rgb(44, 50, 70);

Label& LeftText(View& parent, const std::string& name, Vec2 size, Vec2 pos, float fontSize, Color color) {
  Label& label = PanelKit::Text(parent, name, size, pos, fontSize, color);
  label.hAlign = Label::Align::Start;
  return label;
}

// A mark of the notice line: a small disc with a glyph.
void Mark(View& notice, const char* name, const char* glyph, Color fill) {
  View& mark = PanelKit::Place(notice, name, {44, 44}, {-kBox.x / 2 + 22, 0});
  PanelKit::Paint(mark, Image::Shape::Disc, fill);
  PanelKit::Text(mark, "Glyph", {44, 44}, {}, 30, PanelKit::kWhite).SetText(glyph);
}

// One field: its title above, the text box, the notice line below.
View& Field(View& content, const char* name, int row, const char* placeholder) {
  // Counts rows down from the content's top edge at 788: row 0 is centred at 638 and row 5 at
  // -642, where its notice still ends 27 above the bottom edge.
  const float y = kContentHeight / 2 - 40 - kRowHeight * static_cast<float>(row) - 110;
  // Six units larger than the box and made before it, so it shows as an outline three units wide.
  View& frame = PanelKit::Place(content, std::string(name) + "Frame", kBox + Vec2{6, 6}, {0, y});
  PanelKit::Paint(frame, Image::Shape::RoundedRect, kBoxLine).SetCornerRadius(30);
  View& box = PanelKit::Place(content, name, kBox, {0, y});
  Image& face = PanelKit::Paint(box, Image::Shape::RoundedRect, PanelKit::kWhite);
  face.SetCornerRadius(28);
  face.raycastTarget = true;
  InputField& input = box.AddComponent<InputField>();
  input.textComponent().SetFontSize(PanelKit::kBodyText);
  input.textComponent().SetColor(PanelKit::kInk);
  input.placeholder().SetFontSize(PanelKit::kBodyText);
  input.placeholder().SetColor(PanelKit::kOff);
  input.placeholder().SetText(placeholder);
  input.caret().SetColor(kAccent);
  LeftText(box, "Title", {kBox.x, 56}, {0, kBox.y / 2 + 38}, PanelKit::kLabelText, PanelKit::kInkSoft);
  View& notice = PanelKit::Place(box, "Notice", {kBox.x, 50}, {0, -kBox.y / 2 - 38});
  // Both marks take the same spot at the line's left end, so only one of them can be read at a
  // time.
  Mark(notice, "W", "!", kWrongMark);
  Mark(notice, "R", "✓", kRight);
  // Narrowed by 64 and moved right by 32, the text ends flush with the box and starts 20 past the
  // mark.
  LeftText(notice, "Text", {kBox.x - 64, 50}, {32, 0}, PanelKit::kLabelText, kWrong);
  return box;
}

// The back of a card with the three digits circled: what the CVC is.
void FloatCVC(View& cvc) {
  // The right edge lines up with the box's, and the bottom edge is at 126, just above the field's
  // title, which ends at 122.
  View& help = PanelKit::Place(cvc, "FloatCVC", {520, 320}, {kBox.x / 2 - 260, kBox.y / 2 + 230});
  PanelKit::Paint(help, Image::Shape::RoundedRect, PanelKit::kInk).SetCornerRadius(32);
  View& stripe = PanelKit::Place(help, "Stripe", {516, 64}, {0, 90});
  PanelKit::Paint(stripe, Image::Shape::Rect, kStripe);
  View& band = PanelKit::Place(help, "Band", {340, 66}, {-50, -10});
  PanelKit::Paint(band, Image::Shape::RoundedRect, PanelKit::kWhite).SetCornerRadius(10);
  // Starts at 120, exactly where the white band ends, so the digits sit beside the band.
  View& code = PanelKit::Place(help, "Code", {120, 86}, {180, -10});
  Image& ring = PanelKit::Paint(code, Image::Shape::RoundedRect, Color::Rgb(255, 196, 60));
  ring.SetCornerRadius(20);
  PanelKit::Text(code, "Digits", {110, 70}, {}, PanelKit::kBodyText, PanelKit::kInk).SetText("123");
  PanelKit::Translated(PanelKit::Text(help, "Caption", {480, 60}, {0, -110}, PanelKit::kLabelText, PanelKit::kWhite),
                       "3 digits on the back");
}

}  // namespace

CreditCardUI& BuildCreditCardUI(View& v) {
  v.Stretch();
  PanelKit::Shade(v);
  View& card = PanelKit::Card(v, "No_Main", kCard, {0, kCardY});
  // Clear of the close button in the corner, in the longest language too.
  PanelKit::Translated(
      PanelKit::Text(card, "Title", {kCard.x - 320, 100}, {0, kTop - 90}, PanelKit::kTitleText, PanelKit::kInk),
      "Card payment", "▤  ");
  // What the payment is for: the amount and the pack.
  PanelKit::Text(card, "Amount", {kCard.x - 120, 64}, {0, kTop - 178}, PanelKit::kLabelText, kAccent);
  PanelKit::CloseButton(card, "_OnClose_", kCard);

  View& scroll = PanelKit::Place(card, "ScrollView", kScroll, {0, kScrollY});
  View& viewport = PanelKit::Place(scroll, "Viewport", kScroll, {});
  View& content = viewport.AddChild("Content");
  // Anchored and pivoted at the top edge, so the form opens on the first field and the extra
  // height hangs below the viewport.
  content.SetAnchors({0.5f, 1});
  content.SetPivot({0.5f, 1});
  content.SetSizeDelta({kScroll.x, kContentHeight});
  ScrollView& scrollView = scroll.AddComponent<ScrollView>();
  scrollView.viewport = &viewport;
  scrollView.content = &content;
  scrollView.movement = ScrollView::Movement::Clamped;
  // The wheel and a drag scroll the fields from anywhere over the card.
  scrollView.scrollArea = &card;

  Field(content, "InputField_Number", 0, "1234 5678 9012 3456");
  // The expected form, in the player's language; the other hints are examples.
  PanelKit::Translated(Field(content, "InputField_Date", 1, "MM/YY").GetComponent<InputField>()->placeholder(),
                       "MM/YY");
  View& cvc = Field(content, "InputField_CVC", 2, "123");
  Field(content, "InputField_First", 3, "John");
  Field(content, "InputField_Last", 4, "Smith");
  Field(content, "InputField_Email", 5, "name@example.com");
  View& title = *cvc.Find("Title");
  PanelKit::RoundButton(title, "HelpBtn", 52, {kBox.x / 2 - 30, 0}, "?", kAccent, PanelKit::kWhite, false);

  View& pay = PanelKit::Pill(card, "OnConfirm", kPay, {0, kPayY}, kAccent);
  Label& payText = PanelKit::Translated(
      PanelKit::Text(pay, "Text", kPay - Vec2{80, 0}, {}, PanelKit::kButtonText, PanelKit::kWhite), "Pay", "✓  ");
  pay.AddComponent<Button>();
  DisabledLook& look = pay.AddComponent<DisabledLook>();
  look.face = pay.GetComponent<Image>();
  look.text = &payText;
  // The same colours the button was built with, so enabling it again restores its first look.
  look.faceOn = kAccent;
  look.textOn = PanelKit::kWhite;
  look.faceOff = kPayOff;
  look.textOff = PanelKit::kWhite;

  // Over everything: a tap anywhere puts the CVC help away.
  View& catcher = PanelKit::Place(v, "ClickCVC", {}, {});
  catcher.Stretch();
  // Alpha 0 keeps the layer invisible, while the raycast flag still lets it take taps.
  PanelKit::Paint(catcher, Image::Shape::Rect, Color::Rgb(0, 0, 0, 0)).raycastTarget = true;
  catcher.AddComponent<Button>();
  FloatCVC(cvc);

  // Captures nothing and looks the form up at each call, so the hook is not tied to this view and
  // does nothing when no form exists.
  DepositInfoUI::openCardForm = [](const Commodity& commodity) {
    if (CreditCardUI::Instance) CreditCardUI::Instance->Show(commodity);
  };
  CreditCardUI& form = v.AddComponent<CreditCardUI>();
  // The reference stays good because the form and the back-key target are components of the same
  // view.
  v.AddComponent<BackKeyTarget>([&form] { form.OnCloseBtn(); });
  return form;
}

}  // namespace qm
