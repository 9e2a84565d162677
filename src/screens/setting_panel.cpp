/*
 * Runs the settings screen, which matches its sound buttons to the switch on each showing and
 * returns to the manager's prePanel when closed. The back key takes the same path as the close
 * button while the panel is enabled. After a language change, ShowTableTexts walks the panel's
 * view tree and refreshes its word labels in place.
 */
#include "screens/setting_panel.h"

#include <string>

#include "engine/core/log.h"
#include "engine/ui/view.h"
#include "screens/key_board_listener.h"
#include "screens/sound/audio_system.h"
#include "screens/sound_switch.h"
#include "screens/text/res.h"
#include "screens/text/word_label.h"
#include "screens/top_panel.h"
#include "screens/ui_manager.h"
#include "state/game_user.h"

namespace qm {
namespace {

// Refreshes the labels on `v` itself, then goes down into its children. The component list mixes
// kinds, hence the cast; an inactive child is skipped with everything below it.
void ShowTableTexts(const View& v) {
  for (const auto& c : v.Components())
    if (auto* word = dynamic_cast<WordLabel*>(c.get())) word->Refresh();
  for (const auto& child : v.Children())
    if (child->ActiveSelf()) ShowTableTexts(*child);
}

}  // namespace

void SettingPanel::Start() { SoundSwitch::Show(soundOn, soundOff); }

void SettingPanel::OnEnable() {
  BasePanel::OnEnable();
  // Sound may have been switched on the menu or the pause panel since the last showing.
  SoundSwitch::Show(soundOn, soundOff);
  UIManager* manager = UIManager::selfInstance;
  if (!manager) return;
  if (manager->topPanel) manager->topPanel->SwitchThemeBtn(true);
  if (manager->kbl) manager->kbl->onBackKeyEvent.Add(this, &SettingPanel::OnBackKeyEvent);
}

void SettingPanel::OnDisable() {
  BasePanel::OnDisable();
  // Pairs with the Add in OnEnable, so the back key no longer closes settings that are hidden.
  if (UIManager* manager = UIManager::selfInstance; manager && manager->kbl)
    manager->kbl->onBackKeyEvent.Remove(this, &SettingPanel::OnBackKeyEvent);
}

void SettingPanel::OnClose() {
  if (isEnd) return;
  AudioSystem::PlayOneShotEffect(Res::SFX_BTN);
  // Read at the moment of closing, so one settings panel can serve several openers.
  BasePanel* back = UIManager::selfInstance ? UIManager::selfInstance->prePanel : nullptr;
  // With nowhere else to go the settings stay open; the click has sounded by then.
  if (!back || back == this) {
    Log::Error("settings: no panel to return to");
    return;
  }
  NextPanel(*back);
}

void SettingPanel::OnSoundSwitch(bool isOpen) {
  if (isEnd) return;
  SoundSwitch::Switch(isOpen, soundOn, soundOff);
}

void SettingPanel::OnNotificationSwitch(bool /*isOpen*/) {}

void SettingPanel::OnRate() {
  if (isEnd) return;
  AudioSystem::PlayOneShotEffect(Res::SFX_BTN);
}

void SettingPanel::OnRank() {
  // Comes before the isEnd test, so a press during a transition is logged too. GameUser::instance
  // has to exist by this point.
  Log::Info("SCORE :" + std::to_string(GameUser::instance->lastRecord));
  if (isEnd) return;
  AudioSystem::PlayOneShotEffect(Res::SFX_BTN);
}

void SettingPanel::OnMoreGame() {
  if (isEnd) return;
  AudioSystem::PlayOneShotEffect(Res::SFX_BTN);
}

void SettingPanel::OnLanguageApplied() {
  if (isEnd) return;
  AudioSystem::PlayOneShotEffect(Res::SFX_BTN);
  // Walks this panel's tree alone; texts on other panels are not refreshed from here.
  ShowTableTexts(view());
}

}  // namespace qm
