/*
 * Runs the main menu's buttons and keeps the menu in step with the other screens. OnEnable
 * refreshes what other panels may have changed and joins the back-key event, which OnDisable
 * leaves again. The buttons that lead to another panel go through NextPanel; those that show or
 * hide a view inside the menu do nothing while isEnd is set.
 */
#include "screens/menu_panel.h"

#include "engine/ui/view.h"
#include "screens/bkg_panel.h"
#include "screens/game_panel.h"
#include "screens/key_board_listener.h"
#include "screens/setting_panel.h"
#include "screens/sound/audio_system.h"
#include "screens/sound_switch.h"
#include "screens/support_mail.h"
#include "screens/text/res.h"
#include "screens/top_panel.h"
#include "screens/ui_manager.h"
#include "state/game_user.h"

namespace qm {

void MenuPanel::Awake() { instance = this; }

void MenuPanel::OnDestroy() {
  // Another menu may have taken over instance by now, and its pointer must stay.
  if (instance == this) instance = nullptr;
}

// The manager, its background panel and the user must all exist by the time this runs.
void MenuPanel::Start() { UIManager::selfInstance->bkgPanel->SelectTheme(GameUser::instance->nowTheme); }

void MenuPanel::OnEnable() {
  BasePanel::OnEnable();
  // Sound may have been switched on another panel since the menu was last shown.
  SoundSwitch::Show(soundOn, soundOff);
  if (mailGo) mailGo->SetActive(SupportMail::HasAddress());
  UIManager* manager = UIManager::selfInstance;
  if (!manager) return;
  if (manager->topPanel) manager->topPanel->SwitchThemeBtn(true);
  // Even a handler that does nothing counts: the event is no longer empty, so the listener marks
  // the key as handled.
  if (manager->kbl) manager->kbl->onBackKeyEvent.Add(this, &MenuPanel::OnBackKeyEvent);
}

void MenuPanel::OnDisable() {
  BasePanel::OnDisable();
  if (UIManager* manager = UIManager::selfInstance; manager && manager->kbl)
    manager->kbl->onBackKeyEvent.Remove(this, &MenuPanel::OnBackKeyEvent);
}

void MenuPanel::OnStart() {
  // The click is heard even while a switch is under way; only the switch is ignored then.
  AudioSystem::PlayOneShotEffect(Res::SFX_BTN);
  NextPanel(*UIManager::selfInstance->gamePanel);
}

void MenuPanel::OnSetting() {
  AudioSystem::PlayOneShotEffect(Res::SFX_BTN);
  NextPanel(*UIManager::selfInstance->settingPanel);
}

void MenuPanel::ShowIapPanel() {
  if (isEnd) return;
  AudioSystem::PlayOneShotEffect(Res::SFX_BTN);
  if (iapPanel) iapPanel->SetActive(true);
}

void MenuPanel::HideIapPanel() {
  if (isEnd) return;
  AudioSystem::PlayOneShotEffect(Res::SFX_BTN);
  if (iapPanel) iapPanel->SetActive(false);
}

void MenuPanel::HideSettingPanel() {
  if (isEnd) return;
  AudioSystem::PlayOneShotEffect(Res::SFX_BTN);
  if (settingPannel) settingPannel->SetActive(false);
}

void MenuPanel::OnSoundSwitch(bool isOpen) {
  if (isEnd) return;
  SoundSwitch::Switch(isOpen, soundOn, soundOff);
}

void MenuPanel::OnRate() {}

void MenuPanel::SendEmail() {
  if (isEnd) return;
  AudioSystem::PlayOneShotEffect(Res::SFX_BTN);
  SupportMail::Send();
}

}  // namespace qm
