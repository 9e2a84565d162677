#include "screens/image_spiner.h"

#include <cmath>

#include "engine/core/clock.h"
#include "engine/ui/view.h"

namespace qm {

void ImageSpiner::Awake() { rect_ = &view(); }

void ImageSpiner::Update() {
  // Kept within one turn, so a long spin keeps its precision.
  Vec3 euler = rect_->LocalEuler();
  euler.z = std::fmod(euler.z + speed * Clock::DeltaTime(), 360.0f);
  rect_->SetLocalEuler(euler);
  WakeWithin(0);
}

}  // namespace qm
