#include "screens/pause_panel.h"

#include "engine/services/ad_service.h"
#include "engine/ui/label.h"
#include "engine/ui/view.h"
#include "screens/game_panel.h"
#include "screens/key_board_listener.h"
#include "screens/menu_panel.h"
#include "screens/setting_panel.h"
#include "screens/sound/audio_system.h"
#include "screens/sound_switch.h"
#include "screens/text/localization.h"
#include "screens/text/res.h"
#include "screens/top_panel.h"
#include "screens/ui_manager.h"

namespace qm {

void PausePanel::OnEnable() {
  BasePanel::OnEnable();
  if (pauseTitle) pauseTitle->SetText(Localization::GetText(WordIDs::Pause_title));
  SoundSwitch::Show(soundOn, soundOff);
  UIManager* manager = UIManager::selfInstance;
  // Without a manager the title and sound buttons are already set; just the theme button and the
  // back key stay unwired.
  if (!manager) return;
  if (manager->topPanel) manager->topPanel->SwitchThemeBtn(true);
  if (manager->kbl) manager->kbl->onBackKeyEvent.Add(this, &PausePanel::OnBackKeyEvent);
}

void PausePanel::OnDisable() {
  BasePanel::OnDisable();
  // Undoes the Add in OnEnable, so a hidden overlay does not answer the back key. Manager and
  // listener are tested again because either may be missing by now.
  if (UIManager* manager = UIManager::selfInstance; manager && manager->kbl)
    manager->kbl->onBackKeyEvent.Remove(this, &PausePanel::OnBackKeyEvent);
}

void PausePanel::OnResume() { CloseOnto(&GamePanel::OnResume); }

void PausePanel::OnRestart() { CloseOnto(&GamePanel::OnRestart); }

void PausePanel::CloseOnto(void (GamePanel::*next)()) {
  if (isEnd) return;
  AudioSystem::PlayOneShotEffect(Res::SFX_BTN);
  PANEL_IN = 0;
  PANEL_OUT = 1;
  NextFunction([this, next] {
    // Hiding this panel ends the routine that holds this function: nothing of it is read after.
    GamePanel& game = *UIManager::selfInstance->gamePanel;
    const auto run = next;
    view().SetActive(false);
    (game.*run)();
  });
}

void PausePanel::OnSetting() {
  if (isEnd) return;
  AudioSystem::PlayOneShotEffect(Res::SFX_BTN);
  // Coming back from the settings shows the overlay with its "again" animation.
  PANEL_IN = 2;
  PANEL_OUT = 3;
  NextPanel(*UIManager::selfInstance->settingPanel);
}

void PausePanel::OnBack() {
  // Asked for even when the press falls into a transition.
  if (AdService* ads = AdService::Main()) ads->ShowInterstitial();
  if (isEnd) return;
  AudioSystem::PlayOneShotEffect(Res::SFX_BTN);
  PANEL_IN = 0;
  PANEL_OUT = 3;
  UIManager& manager = *UIManager::selfInstance;
  // Unlike OnSetting, which leaves the game waiting behind the overlay, going to the menu closes
  // the game first.
  manager.gamePanel->OnClose();
  NextPanel(*manager.menuPanel);
}

void PausePanel::OnSoundSwitch(bool isOpen) {
  if (isEnd) return;
  SoundSwitch::Switch(isOpen, soundOn, soundOff);
}

void PausePanel::OnRemoveAds() {
  if (isEnd) return;
  AudioSystem::PlayOneShotEffect(Res::SFX_BTN);
}

void PausePanel::OnOtherGame() {}

}  // namespace qm
