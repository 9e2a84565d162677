#pragma once

#include <functional>

#include "engine/core/life_token.h"
#include "engine/core/math.h"

namespace qm {

enum class Ease { Linear, OutSine, OutBack, InBack, OutQuad };
enum class TweenLoop { Once, PingPong };

float Evaluate(Ease ease, float t);

// One running animation of a value from `from` to `to`; made by TweenRunner, which owns it.
// It is bound to its target's life: once the target is gone it ends without applying or
// calling back again. The setters return the tween so calls chain:
// runner.Value(...).SetDelay(0.1f).SetEase(...).
class Tween {
 public:
  using Apply = std::function<void(Vec3)>;

  Tween(const LifeToken& target, Vec3 from, Vec3 to, float duration, Apply apply);

  Tween& SetDelay(float seconds) {
    delay_ = seconds;
    return *this;
  }
  Tween& SetEase(Ease ease) {
    ease_ = ease;
    return *this;
  }
  Tween& SetLoop(TweenLoop loop) {
    loop_ = loop;
    return *this;
  }
  Tween& SetIgnoreTimeScale(bool ignore) {
    ignoreTimeScale_ = ignore;
    return *this;
  }
  Tween& OnUpdate(std::function<void()> fn) {
    onUpdate_ = std::move(fn);
    return *this;
  }
  Tween& OnComplete(std::function<void()> fn) {
    onComplete_ = std::move(fn);
    return *this;
  }

  [[nodiscard]] bool Animates(const LifeToken& target) const { return target_.Watches(target); }
  // Done, stopped, or its target gone.
  [[nodiscard]] bool Finished() const { return finished_ || !target_.Alive(); }
  [[nodiscard]] bool IgnoresTimeScale() const { return ignoreTimeScale_; }
  [[nodiscard]] float Delay() const { return delay_; }
  [[nodiscard]] float Duration() const { return duration_; }
  [[nodiscard]] Ease GetEase() const { return ease_; }
  [[nodiscard]] TweenLoop Loop() const { return loop_; }

  // Advances by `dt`; applies the value and runs the callbacks. Marks itself finished at the
  // end of a single run (never for a back-and-forth loop), and does nothing once finished.
  void Step(float dt);
  // Ends without completion callbacks.
  void Kill() { finished_ = true; }

 private:
  LifeToken::Watcher target_;
  Vec3 from_;
  Vec3 to_;
  float duration_;
  Apply apply_;
  float delay_ = 0;
  float elapsed_ = 0;
  Ease ease_ = Ease::OutQuad;
  TweenLoop loop_ = TweenLoop::Once;
  bool ignoreTimeScale_ = false;
  bool finished_ = false;
  std::function<void()> onUpdate_;
  std::function<void()> onComplete_;
};

}  // namespace qm
