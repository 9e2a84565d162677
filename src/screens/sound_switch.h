#pragma once

namespace qm {

class View;

// The sound switch of the menu, pause and settings panels: two views, one shown while sound is
// on, the other while it is off.
class SoundSwitch {
 public:
  // Shows `soundOn` exactly when sound is on and `soundOff` exactly when it is off.
  static void Show(View* soundOn, View* soundOff);
  // Switches and stores the sound, shows its views, then clicks (heard only when now on).
  static void Switch(bool isOpen, View* soundOn, View* soundOff);
};

}  // namespace qm
