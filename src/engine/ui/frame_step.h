#pragma once

#include <functional>

#include "engine/core/scheduler.h"
#include "engine/core/tween_runner.h"
#include "engine/ui/scene.h"

namespace qm {

// The timed parts of one world (scheduler, tweens, scene) and the one order a frame steps them
// in:
//   last frame's wake asks spent -> input -> clock -> pending starts -> per-frame steps in scene
//   order -> routines and delayed calls -> tweens -> after-tweens work -> end-of-frame routines ->
//   after-end-of-frame work -> destroyed views go -> per-frame input flags reset.
// Whoever runs the frames fits its own work in through the hooks (the engine: window events
// and scripted input, then service polls, the focus ring and drawing after the tweens, and
// screen captures after the end of the frame); tests and benchmarks step the world without.
class FrameStep {
 public:
  struct Hooks {
    std::function<void()> input;
    std::function<void()> afterTweens;
    std::function<void()> afterEndOfFrame;
  };

  FrameStep() = default;
  explicit FrameStep(Hooks hooks) : hooks_(std::move(hooks)) {}
  FrameStep(const FrameStep&) = delete;
  FrameStep& operator=(const FrameStep&) = delete;

  // One frame that lasted `seconds`, plus `slept` seconds the loop slept on purpose (see
  // Clock::Advance).
  void Run(float seconds, float slept = 0);

  Scheduler& scheduler() { return scheduler_; }
  [[nodiscard]] const Scheduler& scheduler() const { return scheduler_; }
  TweenRunner& tweens() { return tweens_; }
  [[nodiscard]] const TweenRunner& tweens() const { return tweens_; }
  Scene& scene() { return scene_; }
  [[nodiscard]] const Scene& scene() const { return scene_; }

 private:
  Hooks hooks_;
  // The scene goes first, so behaviours going away still find their scheduler.
  Scheduler scheduler_;
  TweenRunner tweens_;
  Scene scene_;
};

}  // namespace qm
