/*
 * A service registers itself as current; destroying an older one changes nothing.
 */
#include "engine/services/ad_service.h"

namespace qm {

AdService::AdService() { main_ = this; }

AdService::~AdService() {
  if (main_ == this) main_ = nullptr;
}

}  // namespace qm
