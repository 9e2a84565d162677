/*
 * Registers the newest capturer as main; only that one's destructor clears it.
 */
#include "engine/services/screen_capture.h"

namespace qm {

ScreenCapture::ScreenCapture() { main_ = this; }

ScreenCapture::~ScreenCapture() {
  if (main_ == this) main_ = nullptr;
}

}  // namespace qm
