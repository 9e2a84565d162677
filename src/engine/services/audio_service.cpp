/*
 * The newest audio service is current until it is destroyed.
 */
#include "engine/services/audio_service.h"

namespace qm {

AudioService::AudioService() { main_ = this; }

AudioService::~AudioService() {
  if (main_ == this) main_ = nullptr;
}

}  // namespace qm
