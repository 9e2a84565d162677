#pragma once

#include "screens/base_panel.h"

namespace qm {

class View;

// The main menu: starts or continues a game, opens the settings, shows and hides its shop view,
// switches sound and opens the support mail. Restores the saved background theme when it first
// starts.
class MenuPanel : public BasePanel {
 public:
  static inline MenuPanel* instance = nullptr;

  View* soundOn = nullptr;
  View* soundOff = nullptr;
  // The menu's shop view.
  View* iapPanel = nullptr;
  // An embedded settings view; the layout may leave it out.
  View* settingPannel = nullptr;
  // The support mail button: shown only when there is an address to write to.
  View* mailGo = nullptr;

  void OnStart();
  void OnSetting();
  void ShowIapPanel();
  void HideIapPanel();
  void HideSettingPanel();
  void OnSoundSwitch(bool isOpen);
  void OnRate();
  void SendEmail();

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // The back key does nothing on the menu.
  void OnBackKeyEvent() {}
};

}  // namespace qm
