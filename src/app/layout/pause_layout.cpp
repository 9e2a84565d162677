/*
 * Lays out the pause overlay and wires its buttons to a PausePanel. The view is hidden before
 * anything is added, then gets the panel component, the shade and a card holding the title, the
 * large resume button and a row of four places. Button clicks and the Start button of a gamepad
 * end in panel methods. The background panel receives the resume button's image to colour.
 */
#include "app/layout/pause_layout.h"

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

constexpr Vec2 kCardSize{860, 900};
constexpr float kTitleY = 325;
constexpr float kResumeSize = 260;
constexpr float kResumeY = 75;
constexpr float kRowY = -240;
constexpr float kButton = 150;
constexpr float kGap = 200;

// Fixes the row's height, size and colours in one place, so callers choose just the name, the
// glyph and the x offset.
Button& RowButton(View& card, const char* name, float x, const char* glyph) {
  return PanelKit::RoundButton(card, name, kButton, {x, kRowY}, glyph, PanelKit::kWell, PanelKit::kInk);
}

}  // namespace

PausePanel& BuildPausePanel(View& v, BkgPanel& bkg) {
  v.SetActive(false);
  v.Stretch();
  PausePanel& pause = v.AddComponent<PausePanel>();
  pause.switchAnim = &PanelKit::SwitchAnim(v);
  PanelKit::Shade(v);
  View& card = PanelKit::Card(v, "Card", kCardSize, {});
  pause.pauseTitle = &PanelKit::Text(card, "Title", {700, 130}, {0, kTitleY}, 100, PanelKit::kInk);

  Button& resume =
      PanelKit::RoundButton(card, "Resume", kResumeSize, {0, kResumeY}, "▶", PanelKit::kWhite, PanelKit::kWhite);
  resume.onClick.Add(&pause, &PausePanel::OnResume);
  // Start pauses and, here, resumes.
  resume.view().AddComponent<KeyShortcut>(std::vector<Key>{}, std::vector<PadButton>{PadButton::Start});
  resume.view().Find("Icon")->SetAnchoredPosition({10, 0});
  // The image is white until the background panel tints it through this list.
  bkg.accentImgs.push_back(resume.view().GetComponent<Image>());

  // Multiples of half a gap centre four places on the card: -300, -100, 100 and 300. Buttons 150
  // wide leave 50 between them.
  RowButton(card, "Restart", -1.5f * kGap, "↻").onClick.Add(&pause, &PausePanel::OnRestart);
  RowButton(card, "Menu", -0.5f * kGap, "⌂").onClick.Add(&pause, &PausePanel::OnBack);
  RowButton(card, "Setting", 0.5f * kGap, "⚙").onClick.Add(&pause, &PausePanel::OnSetting);
  const auto [on, off] = PanelKit::SoundButtons(card, kButton, {1.5f * kGap, kRowY});
  // The button named for "on" stands for the present state, so pressing it asks for sound off, and
  // the other one asks for on.
  on->onClick.Add(&pause, [&pause] { pause.OnSoundSwitch(false); });
  off->onClick.Add(&pause, [&pause] { pause.OnSoundSwitch(true); });
  pause.soundOn = &on->view();
  pause.soundOff = &off->view();
  return pause;
}

}  // namespace qm
