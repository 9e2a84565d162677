#include "screens/image_spiner.h"

#include <cmath>

#include "engine/core/clock.h"
#include "engine/ui/view.h"

namespace qm {

void ImageSpiner::Awake() { rect_ = &view(); }

void ImageSpiner::Update() {
  // Kept within one turn, so a long spin keeps its precision.
  rect_->localEuler.z = std::fmod(rect_->localEuler.z + speed * Clock::DeltaTime(), 360.0f);
  View::Invalidate();
  WakeWithin(0);
}

}  // namespace qm
