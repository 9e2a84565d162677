#pragma once

#include "engine/core/clock.h"
#include "engine/core/scheduler.h"
#include "engine/core/tween_runner.h"
#include "engine/ui/frame_step.h"
#include "engine/ui/scene.h"

namespace qm::test {

// The engine's timing parts without a renderer, stepped by hand at 60 frames per second.
struct CoreWorld {
  CoreWorld() { Clock::Reset(); }
  ~CoreWorld() { Clock::Reset(); }

  void Frame(float dt = 1.0f / 60) { step.Run(dt); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  FrameStep step;
  Scheduler& scheduler = step.scheduler();
  TweenRunner& tweens = step.tweens();
  Scene& scene = step.scene();
};

}  // namespace qm::test
