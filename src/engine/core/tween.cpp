#include "engine/core/tween.h"

#include <algorithm>
#include <cmath>

namespace qm {

float Evaluate(Ease ease, float t) {
  constexpr float kPi = 3.14159265358979f;
  constexpr float kBack = 1.70158f;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::OutBack: {
      const float u = t - 1;
      return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutQuad: break;
  }
  return 1 - (1 - t) * (1 - t);
}

Tween::Tween(const LifeToken& target, Vec3 from, Vec3 to, float duration, Apply apply)
    : target_(target.Watch()), from_(from), to_(to), duration_(duration), apply_(std::move(apply)) {}

void Tween::Step(float dt) {
  if (Finished()) return;
  if (delay_ > 0) {
    delay_ -= dt;
    if (delay_ > 0) return;
    dt = -delay_;  // the part of this frame after the delay ran out
    delay_ = 0;
  }
  elapsed_ += dt;
  float p = duration_ > 0 ? elapsed_ / duration_ : 1.0f;
  bool done = false;
  if (loop_ == TweenLoop::Once) {
    if (p >= 1) {
      p = 1;
      done = true;
    }
  } else {
    // Forward on even legs, backward on odd ones.
    const float leg = std::floor(p);
    p -= leg;
    if (static_cast<long>(leg) % 2 == 1) p = 1 - p;
  }
  const float k = done ? 1.0f : Evaluate(ease_, p);
  const Vec3 value = from_ + (to_ - from_) * k;
  // Each callback may stop this tween or end its target: the next then does not run.
  if (apply_) apply_(value);
  if (onUpdate_ && !Finished()) onUpdate_();
  if (done && !Finished()) {
    finished_ = true;
    if (onComplete_) {
      std::function<void()> fn = std::move(onComplete_);
      fn();
    }
  }
}

}  // namespace qm
