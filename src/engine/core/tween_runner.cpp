/*
 * Owns the running tweens and steps them once per Update, each with scaled or unscaled time.
 * Stopping only marks a tween finished; the outermost Update erases it, so callbacks may start or
 * stop tweens while the list is being walked.
 */
#include "engine/core/tween_runner.h"

#include <algorithm>

namespace qm {

TweenRunner::TweenRunner() { main_ = this; }

TweenRunner::~TweenRunner() {
  if (main_ == this) main_ = nullptr;
}

Tween& TweenRunner::Value(const LifeToken& target, float from, float to, float duration,
                          std::function<void(float)> apply) {
  // The number travels in x; y and z stay 0 and are dropped again before `apply`.
  return Vector(target, {from, 0, 0}, {to, 0, 0}, duration, [apply = std::move(apply)](Vec3 v) {
    if (apply) apply(v.x);
  });
}

Tween& TweenRunner::Vector(const LifeToken& target, Vec3 from, Vec3 to, float duration, Tween::Apply apply) {
  tweens_.push_back(std::make_unique<Tween>(target, from, to, duration, std::move(apply)));
  // The reference survives growth of the list, but ends when Update erases the finished tween.
  return *tweens_.back();
}

void TweenRunner::StopAll(const LifeToken& target) {
  for (auto& t : tweens_)
    if (t->Animates(target)) t->Kill();
}

size_t TweenRunner::Count(const LifeToken& target) const {
  return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(),
                                           [&](const auto& t) { return !t->Finished() && t->Animates(target); }));
}

size_t TweenRunner::Count() const {
  return static_cast<size_t>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->Finished(); }));
}

void TweenRunner::Update(float scaledDt, float unscaledDt) {
  ++depth_;
  // Tweens started by a callback begin on the next frame.
  const size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    Tween& t = *tweens_[i];
    t.Step(t.IgnoresTimeScale() ? unscaledDt : scaledDt);
  }
  --depth_;
  // A nested Update must not erase, as the outer loop still counts on its indexes.
  if (depth_ == 0) std::erase_if(tweens_, [](const auto& t) { return t->Finished(); });
}

}  // namespace qm
