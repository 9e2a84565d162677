/*
 * Changes the game's sound setting and makes a pair of views mirror it; either view may be null.
 */
#include "screens/sound_switch.h"

#include "engine/ui/view.h"
#include "screens/sound/audio_system.h"
#include "screens/text/res.h"

namespace qm {

void SoundSwitch::Show(View* soundOn, View* soundOff) {
  if (soundOn) soundOn->SetActive(AudioSystem::isSound);
  if (soundOff) soundOff->SetActive(!AudioSystem::isSound);
}

void SoundSwitch::Switch(bool isOpen, View* soundOn, View* soundOff) {
  // Goes first, since Show reads the flag afterwards.
  AudioSystem::SwitchSound(isOpen);
  Show(soundOn, soundOff);
  AudioSystem::PlayOneShotEffect(Res::SFX_BTN);
}

}  // namespace qm
