/*
 * Closes the pop-up with a click, and on destruction clears `instance` unless a newer pop-up has
 * taken it.
 */
#include "screens/remove_ads_popup.h"

#include "screens/sound/audio_system.h"
#include "screens/text/res.h"

namespace qm {

RemoveAdsPopup::~RemoveAdsPopup() {
  if (instance == this) instance = nullptr;
}

void RemoveAdsPopup::OnClose() {
  AudioSystem::PlayOneShotEffect(Res::SFX_BTN);
  ClosePopup();
}

}  // namespace qm
