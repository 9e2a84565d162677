/*
 * Lays out the settings card as rows for sound, language and rating, and connects each control to
 * SettingPanel. The panel component is made before the controls, since their handlers refer to it.
 * The language row also gets a LangController of its own, which reads the drop-down and shares the
 * apply button's press with the panel. The images that follow the theme are made white and added
 * to the BkgPanel's accent list as the rows are built.
 */
#include "app/layout/setting_layout.h"

#include <string>

#include "app/layout/panel_kit.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/label.h"
#include "engine/ui/view.h"
#include "screens/bkg_panel.h"
#include "screens/label_fit.h"
#include "screens/setting_panel.h"
#include "screens/text/lang_controller.h"
#include "screens/text/language.h"

namespace qm {
namespace {

constexpr Vec2 kCardSize{900, 880};
constexpr float kTitleY = 325;
constexpr float kSoundY = 135;
constexpr float kLangY = -55;
constexpr float kRateY = -265;
constexpr float kIcon = 96;
constexpr float kIconX = -365;
constexpr Vec2 kCaptionSize{300, 90};
constexpr float kCaptionX = -160;
constexpr float kCaptionFont = PanelKit::kBodyText;
// Every row ends where the sound toggle does.
constexpr Vec2 kToggle{190, 96};
constexpr float kToggleX = 315;
// The right edge is 315 + 95 = 410, and the language row is worked out leftwards from it: the
// apply button is centred at 362 and covers 314 to 410, then after a gap of 16 the drop-down is
// centred at 153 and covers 8 to 298. The captions end at -10, so a wider drop-down would run into
// them.
constexpr float kRowRight = kToggleX + kToggle.x / 2;
constexpr float kApply = 96;
constexpr float kApplyX = kRowRight - kApply / 2;
constexpr Vec2 kDropdown{290, 96};
constexpr float kDropdownX = kApplyX - kApply / 2 - 16 - kDropdown.x / 2;
constexpr float kCloseButton = 104;
// The title stays clear of the close button: a longer one gets smaller.
constexpr float kTitleWidth = 2 * (kCardSize.x / 2 - PanelKit::kCloseInset - kCloseButton / 2 - 28);

// A row's round mark and its table text, left aligned after it.
void RowHead(View& card, const char* name, float y, const char* glyph, WordIDs caption) {
  // The suffixes keep the plain name free for the row's control: "Lang" gives "LangIcon" and
  // "LangCaption" beside the drop-down "Lang".
  View& icon = PanelKit::Place(card, std::string(name) + "Icon", {kIcon, kIcon}, {kIconX, y});
  PanelKit::Paint(icon, Image::Shape::Disc, PanelKit::kWell);
  PanelKit::Text(icon, "Glyph", {kIcon, kIcon}, {}, kIcon * 0.5f, PanelKit::kInk).SetText(glyph);
  PanelKit::WordText(card, std::string(name) + "Caption", caption, kCaptionSize, {kCaptionX, y}, kCaptionFont,
                     PanelKit::kInk)
      .hAlign = Label::Align::Start;
}

void BuildLanguage(View& card, SettingPanel& panel, BkgPanel& bkg) {
  RowHead(card, "Lang", kLangY, "A", WordIDs::SettingPanel_lang);
  View& lang = PanelKit::Place(card, "Lang", kDropdown, {kDropdownX, kLangY});
  Image& well = PanelKit::Paint(lang, Image::Shape::RoundedRect, PanelKit::kWell);
  well.SetCornerRadius(24);
  // The drop-down sits on this same view, so its background has to take the presses.
  well.raycastTarget = true;
  // Narrower than the field and moved left by 18, the caption covers -123 to 87 and leaves the
  // right end to the arrow, centred at 109.
  View& caption = PanelKit::Place(lang, "Caption", {kDropdown.x - 80, kDropdown.y}, {-18, 0});
  Label& captionText = PanelKit::BoldLabel(caption, PanelKit::kLabelText, PanelKit::kInk);
  caption.AddComponent<LabelFit>(PanelKit::kLabelText);
  PanelKit::Text(lang, "Arrow", {50, kDropdown.y}, {kDropdown.x / 2 - 36, 0}, 34, PanelKit::kInkSoft).SetText("▼");
  Dropdown& dropdown = lang.AddComponent<Dropdown>();
  dropdown.captionText = &captionText;
  dropdown.listColor = PanelKit::kCard;
  dropdown.itemColor = PanelKit::kWell;
  dropdown.textColor = PanelKit::kInk;
  dropdown.itemHeight = 88;
  dropdown.fontSize = PanelKit::kLabelText;
  dropdown.cornerRadius = 24;
  dropdown.SetOptions(LanguageNames());
  LangController& controller = lang.AddComponent<LangController>();
  controller.dropdownLang = &dropdown;

  Button& apply = PanelKit::RoundButton(card, "LangApply", kApply, {kApplyX, kLangY}, "✓", PanelKit::kWhite,
                                        PanelKit::kWhite, false);
  // The language first, then the panel's texts in it.
  apply.onClick.Add(&controller, &LangController::GetDropDowValue);
  apply.onClick.Add(&panel, &SettingPanel::OnLanguageApplied);
  bkg.accentImgs.push_back(apply.view().GetComponent<Image>());
}

}  // namespace

SettingPanel& BuildSettingPanel(View& v, BkgPanel& bkg) {
  v.SetActive(false);
  v.Stretch();
  SettingPanel& panel = v.AddComponent<SettingPanel>();
  panel.switchAnim = &PanelKit::SwitchAnim(v);
  PanelKit::Shade(v);
  View& card = PanelKit::Card(v, "Card", kCardSize, {});
  PanelKit::WordText(card, "Title", WordIDs::SettingPanel_title, {kTitleWidth, 130}, {0, kTitleY}, PanelKit::kTitleText,
                     PanelKit::kInk);
  PanelKit::CloseButton(card, "Close", kCardSize, kCloseButton).onClick.Add(&panel, &SettingPanel::OnClose);

  RowHead(card, "Sound", kSoundY, "♪", WordIDs::SettingPanel_sound);
  Button& on = PanelKit::Toggle(card, "SoundOn", kToggle, {kToggleX, kSoundY}, true, PanelKit::kWhite);
  // The handler passes the state to change to, not the one shown: a press on the "on" picture asks
  // for false, one on the "off" picture for true.
  on.onClick.Add(&panel, [&panel] { panel.OnSoundSwitch(false); });
  bkg.accentImgs.push_back(on.view().GetComponent<Image>());
  Button& off = PanelKit::Toggle(card, "SoundOff", kToggle, {kToggleX, kSoundY}, false, PanelKit::kWhite);
  off.onClick.Add(&panel, [&panel] { panel.OnSoundSwitch(true); });
  // Both pictures lie on the same spot, so only one may be active at a time. The pair starts as
  // "on"; the panel gets both views to swap them.
  off.view().SetActive(false);
  panel.soundOn = &on.view();
  panel.soundOff = &off.view();

  BuildLanguage(card, panel, bkg);

  Button& rate = PanelKit::PillButton(card, "Rate", {640, 128}, {0, kRateY}, "★", WordIDs::SettingPanel_rate,
                                      PanelKit::kWhite, PanelKit::kWhite);
  rate.onClick.Add(&panel, &SettingPanel::OnRate);
  bkg.accentImgs.push_back(rate.view().GetComponent<Image>());
  return panel;
}

}  // namespace qm
