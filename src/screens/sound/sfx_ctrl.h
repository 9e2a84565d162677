#pragma once

#include <optional>

#include "engine/services/audio_service.h"
#include "engine/ui/component.h"

namespace qm {

// One played effect: starts its clip once when it starts and removes its own object when twice
// the clip's length has passed (or at once when it has no clip). The sound goes with the object.
class sfxCtrl : public Component {
 public:
  std::optional<AudioService::Clip> sfx;
  float totalTime = 0;
  float curTime = 0;
  bool isPause = false;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  AudioService::Voice source_;
};

}  // namespace qm
