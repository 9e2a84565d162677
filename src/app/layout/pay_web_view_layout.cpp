/*
 * Builds two separate view trees for the payment page, one with a toolbar over a web area and one
 * with a card of developer inputs, then adds the canvas component that runs them. Apart from the
 * back key no click is bound here, and no child pointer is handed over. The views can only be
 * found by their names and their place in the tree, so renaming or moving one can break the code
 * that looks it up.
 */
#include "app/layout/pay_web_view_layout.h"

#include <string>

#include "app/layout/panel_kit.h"
#include "engine/ui/back_key_target.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/view.h"
#include "payment/pay_web_view_canvas.h"

namespace qm {
namespace {

constexpr float kToolbarHeight = 170;
constexpr Color kToolbar = PanelKit::kInk;
constexpr Color kPage = Color::Rgb(246, 247, 250);
constexpr Color kAccent = PanelKit::kPayBlue;
constexpr Vec2 kEditor{960, 1500};

// A view stretched over its parent's top, `height` tall.
View& TopStrip(View& parent, const std::string& name, float height) {
  View& v = parent.AddChild(name);
  // Both anchors lie on the parent's top edge, from corner to corner, so a width delta of 0 means
  // full width. The pivot at the top makes the strip hang down from that edge.
  v.SetAnchorMin({0, 1});
  v.SetAnchorMax({1, 1});
  v.SetPivot({0.5f, 1});
  v.SetSizeDelta({0, height});
  return v;
}

// The area under the toolbar.
View& Area(View& parent, const std::string& name, float inset) {
  View& v = parent.AddChild(name);
  v.SetAnchorMin({0, 0});
  v.SetAnchorMax({1, 1});
  // The size is relative to the parent, and the shift by half the toolbar puts the whole cut at
  // the top. With inset 40 in a 1080 by 1920 parent the area is 1000 by 1670, centred at -85: its
  // top is 210 below the parent's top (170 + 40) and its bottom 40 above the parent's bottom.
  v.SetSizeDelta({-2 * inset, -kToolbarHeight - 2 * inset});
  v.SetAnchoredPosition({0, -kToolbarHeight / 2});
  return v;
}

InputField& Input(View& parent, const std::string& name, Vec2 size, Vec2 pos) {
  View& v = PanelKit::Place(parent, name, size, pos);
  Image& face = PanelKit::Paint(v, Image::Shape::RoundedRect, PanelKit::kWhite);
  face.SetCornerRadius(20);
  // The face has to take presses, or a tap would not reach the field.
  face.raycastTarget = true;
  InputField& input = v.AddComponent<InputField>();
  input.textComponent().SetFontSize(PanelKit::kLabelText);
  input.textComponent().SetColor(PanelKit::kInk);
  return input;
}

Button& TextPill(View& parent, const std::string& name, Vec2 size, Vec2 pos, const char* text, Color fill, Color ink) {
  View& v = PanelKit::Pill(parent, name, size, pos, fill);
  // The 40 units taken off leave 20 at each end, clear of the pill's round sides. The words are
  // shown as given, without translation.
  PanelKit::Text(v, "Text", size - Vec2{40, 0}, {}, PanelKit::kLabelText, ink).SetText(text);
  return v.AddComponent<Button>();
}

void BuildMobile(View& v) {
  View& mobile = v.AddChild("MobilePlatform");
  mobile.Stretch();
  View& web = Area(mobile, "WebRect", 0);
  // The page colour and the hint lie behind the web content, and the background takes presses that
  // land on the empty area.
  PanelKit::Paint(web, Image::Shape::Rect, kPage).raycastTarget = true;
  PanelKit::Translated(PanelKit::Text(web, "Hint", {900, 80}, {}, PanelKit::kBodyText, PanelKit::kInkSoft),
                       "Secure payment page");
  Area(mobile, "DevpWebRect", 40);
  Area(mobile, "WebViewTemp", 0);

  // The toolbar comes after the web areas, so it is drawn above them.
  View& bar = TopStrip(mobile, "Toolbar", kToolbarHeight);
  PanelKit::Paint(bar, Image::Shape::Rect, kToolbar).raycastTarget = true;
  PanelKit::Translated(PanelKit::Text(bar, "Title", {600, 80}, {-120, 0}, PanelKit::kButtonText, PanelKit::kWhite),
                       "Secure payment");
  // 540 is half of a 1080-unit wide layout. The button's centre is at 460 and its edge at 515, 25
  // units from the side.
  PanelKit::RoundButton(bar, "Close", 110, {540 - 80, 0}, "✕", PanelKit::kWhite, kToolbar, false);
  PanelKit::RoundButton(bar, "Back", 96, {-540 + 70, 0}, "↶", PanelKit::kWell, kToolbar, false);
  Input(bar, "InputField", {560, 90}, {-150, 0});
  TextPill(bar, "Go", {150, 90}, {220, 0}, "Go", kAccent, PanelKit::kWhite);
  View& desc = PanelKit::Place(bar, "DescScrollView", {1040, 40}, {0, -kToolbarHeight / 2 + 22});
  View& viewport = PanelKit::Place(desc, "Viewport", {1040, 40}, {});
  PanelKit::Text(viewport, "Content", {1040, 40}, {}, PanelKit::kBadgeText, PanelKit::kOff);
}

// The inputs and buttons sit straight under "Editor", over its card.
void BuildEditor(View& v) {
  View& editor = v.AddChild("Editor");
  editor.Stretch();
  PanelKit::Shade(editor);
  PanelKit::Card(editor, "Card", kEditor, {});
  const float top = kEditor.y / 2;
  PanelKit::Text(editor, "Title", {800, 90}, {0, top - 80}, PanelKit::kTitleText, PanelKit::kInk)
      .SetText("Developer payment");
  const char* names[] = {"order_id", "end_url", "url_params"};
  for (int i = 0; i < 3; ++i) {
    // The rows' centres are at 520, 350 and 180, each with its caption 70 higher. The last field
    // ends at 135, 45 units above the large script field, which spans -330 to 90.
    const float y = top - 230 - 170 * static_cast<float>(i);
    PanelKit::Text(editor, std::string(names[i]) + "Caption", {840, 50}, {0, y + 70}, PanelKit::kLabelText,
                   PanelKit::kInkSoft)
        .SetText(names[i]);
    // The same string names the view and is shown as its caption, so changing the wording also
    // changes the name.
    Input(editor, names[i], {840, 90}, {0, y});
  }
  Input(editor, "js", {840, 420}, {0, -120}).textComponent().wrap = true;
  TextPill(editor, "Commit", {360, 120}, {-200, -top + 110}, "Commit", kAccent, PanelKit::kWhite);
  TextPill(editor, "Copy", {300, 120}, {220, -top + 110}, "Copy js", PanelKit::kWell, PanelKit::kInk);
  // The parent is the editor, not the card. The cross still lands in the card's corner, at (394,
  // 664), because the card is centred in the editor and its size is passed in.
  PanelKit::CloseButton(editor, "Close", kEditor);
  editor.SetActive(false);
}

}  // namespace

PayWebViewCanvas& BuildPayWebViewCanvas(View& v, bool headless) {
  v.Stretch();
  BuildMobile(v);
  BuildEditor(v);
  // A static member, so the value holds for every canvas and the latest call decides. It is set
  // before the component is added.
  PayWebViewCanvas::headlessWebView = headless;
  PayWebViewCanvas& canvas = v.AddComponent<PayWebViewCanvas>();
  v.AddComponent<BackKeyTarget>([&canvas] { canvas.OnClose(true); });
  return canvas;
}

}  // namespace qm
