#pragma once

#include "screens/base_panel.h"

namespace qm {

class GamePanel;
class Label;
class View;

// The pause overlay over the game screen: resumes, restarts, opens the settings (and comes back
// to the overlay from there) or returns to the menu.
class PausePanel : public BasePanel {
 public:
  Label* pauseTitle = nullptr;
  View* soundOn = nullptr;
  View* soundOff = nullptr;

  void OnResume();
  void OnRestart();
  void OnSetting();
  void OnBack();
  void OnSoundSwitch(bool isOpen);
  void OnRemoveAds();
  void OnOtherGame();

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnBackKeyEvent() { OnResume(); }
  // Leaves the overlay, then `next` runs on the game screen below.
  void CloseOnto(void (GamePanel::*next)());
};

}  // namespace qm
