/*
 * Builds the main menu from top to bottom: logo, start button, a card of three round buttons,
 * support mail and the shop view over them. MenuPanel is added before the controls so that their
 * handlers can bind to it, and it gets pointers to the views it shows and hides itself. Colour for
 * the start disc comes from the background panel, which keeps a pointer to its image.
 */
#include "app/layout/menu_layout.h"

#include <string>

#include "app/layout/panel_kit.h"
#include "app/layout/shop_layout.h"
#include "board/level_color.h"
#include "engine/ui/back_key_target.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/view.h"
#include "screens/bkg_panel.h"
#include "screens/menu_panel.h"

namespace qm {
namespace {

constexpr float kLogoY = 560;
constexpr float kLogoDot = 132;
constexpr float kStartSize = 300;
constexpr float kStartY = 70;
constexpr Vec2 kCardSize{880, 320};
constexpr float kCardY = -340;
constexpr float kButton = 150;
constexpr float kButtonY = 40;
constexpr float kButtonGap = 280;
constexpr float kCaptionY = -88;
constexpr Vec2 kCaptionSize{250, 64};
constexpr float kCaptionFont = PanelKit::kLabelText;
constexpr float kMailY = -610;
constexpr float kMailSize = 118;

void BuildLogo(View& menu) {
  View& logo = PanelKit::Place(menu, "Logo", {1000, 420}, {0, kLogoY});
  // Three linked dots, as a chain on the board reads.
  const char* numbers[] = {"2", "4", "8"};
  // The bar is 304 long, exactly the distance between the centres of the outer dots (2 * 152), so
  // its ends stay hidden under them. It has to be added before the dots to be drawn behind them.
  View& bar = PanelKit::Place(logo, "Link", {2 * kLogoDot + 40, 0.22f * kLogoDot}, {0, 110});
  PanelKit::Paint(bar, Image::Shape::RoundedRect, LevelColor::kColors[0]).SetCornerRadius(0.11f * kLogoDot);
  for (int i = 0; i < 3; ++i) {
    View& dot = PanelKit::Place(logo, std::string("Dot") + numbers[i], {kLogoDot, kLogoDot},
                                {static_cast<float>(i - 1) * (kLogoDot + 20), 110});
    PanelKit::Paint(dot, Image::Shape::Disc, LevelColor::kColors[static_cast<size_t>(i)]);
    PanelKit::Text(dot, "Number", {kLogoDot, kLogoDot}, {}, 0.42f * kLogoDot, PanelKit::kWhite).SetText(numbers[i]);
  }
  PanelKit::Text(logo, "Title", {1000, 190}, {0, -70}, PanelKit::kDisplayText, PanelKit::kWhite).SetText("Quillomar");
}

// A round button on the menu's card with its table text beneath.
Button& CardButton(View& card, const char* name, float x, const char* glyph, WordIDs caption) {
  // Button and caption share x but are siblings on the card, so hiding the button alone leaves its
  // caption. Columns are 280 apart and captions 250 wide, which leaves 30 between neighbours.
  Button& b = PanelKit::RoundButton(card, name, kButton, {x, kButtonY}, glyph, PanelKit::kWell, PanelKit::kInk);
  PanelKit::WordText(card, std::string(name) + "Caption", caption, kCaptionSize, {x, kCaptionY}, kCaptionFont,
                     PanelKit::kInk);
  return b;
}

void BuildSoundSwitch(View& card, MenuPanel& menu) {
  const float x = kButtonGap;
  PanelKit::WordText(card, "SoundCaption", WordIDs::SettingPanel_sound, kCaptionSize, {x, kCaptionY}, kCaptionFont,
                     PanelKit::kInk);
  const auto [on, off] = PanelKit::SoundButtons(card, kButton, {x, kButtonY});
  // Each button shows the present state and asks for the opposite one: pressing the "on" picture
  // passes false. Both sit at the same spot, so just one of them may be active at a time.
  on->onClick.Add(&menu, [&menu] { menu.OnSoundSwitch(false); });
  off->onClick.Add(&menu, [&menu] { menu.OnSoundSwitch(true); });
  menu.soundOn = &on->view();
  menu.soundOff = &off->view();
}

}  // namespace

MenuPanel& BuildMenuPanel(View& v, BkgPanel& bkg) {
  v.SetActive(false);
  v.Stretch();
  MenuPanel& menu = v.AddComponent<MenuPanel>();
  menu.switchAnim = &PanelKit::SwitchAnim(v);

  BuildLogo(v);
  // Disc and glyph are both white here; the triangle shows up only once the disc takes the accent
  // colour through accentImgs below.
  Button& start = PanelKit::RoundButton(v, "Start", kStartSize, {0, kStartY}, "▶", PanelKit::kWhite, PanelKit::kWhite);
  start.onClick.Add(&menu, &MenuPanel::OnStart);
  // The triangle's weight sits left of its box: nudged right, it looks centred.
  start.view().Find("Icon")->SetAnchoredPosition({12, 0});
  // This is the disc's own Image, since RoundButton() paints the button's view and puts the glyph
  // in the child "Icon". The list holds a bare pointer, so the button must live as long as the
  // list is used.
  bkg.accentImgs.push_back(start.view().GetComponent<Image>());

  View& card = PanelKit::Card(v, "Card", kCardSize, {0, kCardY});
  CardButton(card, "Setting", -kButtonGap, "⚙", WordIDs::SettingPanel_title).onClick.Add(&menu, &MenuPanel::OnSetting);
  CardButton(card, "Shop", 0, "$", WordIDs::IAP_title).onClick.Add(&menu, &MenuPanel::ShowIapPanel);
  BuildSoundSwitch(card, menu);

  // The button with its shadow, shown or hidden together.
  View& support = PanelKit::Place(v, "Support", {kMailSize + 16, kMailSize + 16}, {0, kMailY});
  PanelKit::RoundButton(support, "Mail", kMailSize, {}, "✉", PanelKit::kCard, PanelKit::kInk)
      .onClick.Add(&menu, &MenuPanel::SendEmail);
  menu.mailGo = &support;
  Button* closeShop = nullptr;
  // BuildShopView() hands its close button back through the reference argument, so it has to run
  // before closeShop is dereferenced.
  menu.iapPanel = &BuildShopView(v, closeShop);
  closeShop->onClick.Add(&menu, &MenuPanel::HideIapPanel);
  // The back key target sits on the shop view rather than on the menu, and does the same as the
  // shop's close button.
  menu.iapPanel->AddComponent<BackKeyTarget>([&menu] { menu.HideIapPanel(); });
  return menu;
}

}  // namespace qm
