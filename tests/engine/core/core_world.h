#pragma once

#include "engine/core/clock.h"
#include "engine/core/scheduler.h"
#include "engine/core/tween_runner.h"
#include "engine/ui/scene.h"
#include "engine/ui/view.h"

namespace qm::test {

// The engine's timing parts without a renderer, stepped by hand at 60 frames per second.
struct CoreWorld {
  CoreWorld() { Clock::Reset(); }
  ~CoreWorld() { Clock::Reset(); }

  void Frame(float dt = 1.0f / 60) {
    Clock::Advance(dt);
    scheduler.StartPending();
    scene.Root().UpdateTree();
    scheduler.RunRoutinesAndCalls();
    tweens.Update(Clock::DeltaTime(), Clock::UnscaledDeltaTime());
    scheduler.RunEndOfFrame();
    View::FlushDestroyed();
    scene.EndFrame();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  Scheduler scheduler;
  TweenRunner tweens;
  Scene scene;
};

}  // namespace qm::test
