/*
 * Builds the pause overlay: a dim layer, then a card with the title, a large resume button and a
 * row of four captioned icons. The clicks call the panel's methods directly, and the panel keeps
 * pointers to the title and to both faces of the sound switch so that it can update them. The
 * resume button's image joins the background panel's accent list.
 */
#include "app/layout/pause_layout.h"

#include <string>
#include <vector>

#include "app/layout/panel_kit.h"
#include "engine/ui/button.h"
#include "engine/ui/key_shortcut.h"
#include "engine/ui/label.h"
#include "engine/ui/view.h"
#include "screens/bkg_panel.h"
#include "screens/pause_panel.h"

namespace qm {
namespace {

constexpr Vec2 kCardSize{880, 960};
constexpr float kTitleY = 345;
constexpr float kResumeSize = 260;
constexpr float kResumeY = 100;
constexpr float kRowY = -210;
constexpr float kButton = 150;
// The row's centres are -307.5, -102.5, 102.5 and 307.5. Buttons of 150 leave 55 units between
// them, and the outer ones end at 382.5, inside the card's half width of 440.
constexpr float kGap = 205;
// Each icon's word under it, as on the menu's card.
constexpr float kCaptionY = kRowY - 112;
// The width must stay below kGap: 200 out of 205 keeps neighbouring captions from touching.
constexpr Vec2 kCaptionSize{200, 64};

void Caption(View& card, const char* name, float x, WordIDs word) {
  PanelKit::WordText(card, std::string(name) + "Caption", word, kCaptionSize, {x, kCaptionY}, PanelKit::kLabelText,
                     PanelKit::kInkSoft);
}

Button& RowButton(View& card, const char* name, float x, const char* glyph, WordIDs word) {
  Caption(card, name, x, word);
  return PanelKit::RoundButton(card, name, kButton, {x, kRowY}, glyph, PanelKit::kWell, PanelKit::kInk);
}

}  // namespace

PausePanel& BuildPausePanel(View& v, BkgPanel& bkg) {
  v.SetActive(false);
  v.Stretch();
  PausePanel& pause = v.AddComponent<PausePanel>();
  pause.switchAnim = &PanelKit::SwitchAnim(v);
  // The shade takes every press, so it has to come before the card; added later it would cover the
  // buttons.
  PanelKit::Shade(v);
  View& card = PanelKit::Card(v, "Card", kCardSize, {});
  pause.pauseTitle = &PanelKit::Text(card, "Title", {700, 130}, {0, kTitleY}, PanelKit::kTitleText, PanelKit::kInk);

  Button& resume =
      PanelKit::RoundButton(card, "Resume", kResumeSize, {0, kResumeY}, "▶", PanelKit::kWhite, PanelKit::kWhite);
  resume.onClick.Add(&pause, &PausePanel::OnResume);
  // Start pauses and, here, resumes.
  resume.view().AddComponent<KeyShortcut>(std::vector<Key>{}, std::vector<PadButton>{PadButton::Start});
  // Looks the glyph up by the name "Icon", which RoundButton's child must keep for this nudge to
  // work.
  resume.view().Find("Icon")->SetAnchoredPosition({10, 0});
  bkg.accentImgs.push_back(resume.view().GetComponent<Image>());

  RowButton(card, "Restart", -1.5f * kGap, "↻", WordIDs::Pause_restart).onClick.Add(&pause, &PausePanel::OnRestart);
  RowButton(card, "Menu", -0.5f * kGap, "⌂", WordIDs::Pause_menu).onClick.Add(&pause, &PausePanel::OnBack);
  RowButton(card, "Setting", 0.5f * kGap, "⚙", WordIDs::SettingPanel_title).onClick.Add(&pause, &PausePanel::OnSetting);
  // The switch is two buttons at one place, so its caption is added once here instead of through
  // RowButton.
  Caption(card, "Sound", 1.5f * kGap, WordIDs::SettingPanel_sound);
  const auto [on, off] = PanelKit::SoundButtons(card, kButton, {1.5f * kGap, kRowY});
  // Each face shows the present state and asks for the opposite one: the plain note stands for
  // sound on, so pressing it passes false.
  on->onClick.Add(&pause, [&pause] { pause.OnSoundSwitch(false); });
  off->onClick.Add(&pause, [&pause] { pause.OnSoundSwitch(true); });
  pause.soundOn = &on->view();
  pause.soundOff = &off->view();
  return pause;
}

}  // namespace qm
