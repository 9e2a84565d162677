#include "screens/sound/sfx_ctrl.h"

#include "engine/core/clock.h"
#include "engine/ui/view.h"
#include "screens/sound/audio_system.h"

namespace qm {

void sfxCtrl::Start() {
  if (!sfx) {
    DestroyOwner();
    return;
  }
  totalTime = 2 * sfx->length;
  if (AudioService* service = AudioService::Main()) source_ = service->Play(sfx->id);
}

void sfxCtrl::Update() {
  if (isPause) return;
  curTime += Clock::DeltaTime();
  if (curTime >= totalTime) {
    AudioSystem::RemoveEffect(&view());
    DestroyOwner();
    return;
  }
  WakeWithin(totalTime - curTime);
}

// Whatever ends the player (its time, a missing clip, the scene going), its sound ends with it
// and the list forgets it.
void sfxCtrl::OnDestroy() {
  if (AudioService* service = AudioService::Main()) service->Stop(source_);
  AudioSystem::RemoveEffect(&view());
}

}  // namespace qm
