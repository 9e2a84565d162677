/*
 * Keeps one live instance per run through a static flag that only the winner clears.
 */
#include "monetize/tessaly_native_instance.h"

namespace qm {

void TessalyNativeInstance::Awake() {
  if (alreadyCreate) {
    DestroyOwner();
    return;
  }
  winner_ = true;
  alreadyCreate = true;
}

void TessalyNativeInstance::OnDestroy() {
  if (winner_) alreadyCreate = false;
}

}  // namespace qm
