#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/tween.h"

namespace qm {

// Drives every tween of one world once per frame. Tweens are grouped by target (a view, or
// any address) so all of a target's animations can be stopped at once without completions.
class TweenRunner {
 public:
  TweenRunner();
  ~TweenRunner();
  TweenRunner(const TweenRunner&) = delete;
  TweenRunner& operator=(const TweenRunner&) = delete;

  static TweenRunner* Main() { return main_; }

  // A plain value; `apply` receives it at every step.
  Tween& Value(const void* target, float from, float to, float duration, std::function<void(float)> apply);
  // A vector value (scale, rotation angles).
  Tween& Vector(const void* target, Vec3 from, Vec3 to, float duration, Tween::Apply apply);

  void StopAll(const void* target);
  size_t Count(const void* target) const;
  [[nodiscard]] size_t Count() const;

  void Update(float scaledDt, float unscaledDt);

 private:
  static inline TweenRunner* main_ = nullptr;
  std::vector<std::unique_ptr<Tween>> tweens_;
  int depth_ = 0;
};

}  // namespace qm
