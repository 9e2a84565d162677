#pragma once

#include "screens/base_panel.h"

namespace qm {

class View;

// The settings: the sound switch, the language choice and the rating, returning to whichever
// panel opened it (the screen manager's prePanel).
class SettingPanel : public BasePanel {
 public:
  View* soundOn = nullptr;
  View* soundOff = nullptr;

  void OnClose();
  void OnSoundSwitch(bool isOpen);
  void OnNotificationSwitch(bool isOpen);
  void OnRate();
  void OnRank();
  void OnMoreGame();
  // After the language control applied a language: the panel's table texts in it at once.
  void OnLanguageApplied();

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnBackKeyEvent() { OnClose(); }
};

}  // namespace qm
