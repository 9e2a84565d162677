#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/life_token.h"
#include "engine/core/tween.h"

namespace qm {

// Drives every tween of one world once per frame. Each tween is bound to the life of its
// target (a view's Life(), or any owner's token): all of a target's animations can be stopped
// at once without completions, and they stop by themselves when the target goes, so a tween
// never touches a freed view. So a tween's callbacks may use its target and whatever the target
// sits in (a view's parents and their components), which go no earlier than the target.
class TweenRunner {
 public:
  TweenRunner();
  ~TweenRunner();
  TweenRunner(const TweenRunner&) = delete;
  TweenRunner& operator=(const TweenRunner&) = delete;

  static TweenRunner* Main() { return main_; }

  // A plain value; `apply` receives it at every step.
  Tween& Value(const LifeToken& target, float from, float to, float duration, std::function<void(float)> apply);
  // A vector value (scale, rotation angles).
  Tween& Vector(const LifeToken& target, Vec3 from, Vec3 to, float duration, Tween::Apply apply);

  void StopAll(const LifeToken& target);
  [[nodiscard]] size_t Count(const LifeToken& target) const;
  [[nodiscard]] size_t Count() const;

  void Update(float scaledDt, float unscaledDt);

 private:
  static inline TweenRunner* main_ = nullptr;
  std::vector<std::unique_ptr<Tween>> tweens_;
  int depth_ = 0;
};

}  // namespace qm
