/*
 * Advances one world by a frame, calling its parts and the optional hooks in a fixed order.
 */
#include "engine/ui/frame_step.h"

#include "engine/core/clock.h"
#include "engine/ui/view.h"

namespace qm {
namespace {

void Call(const std::function<void()>& hook) {
  // Calling an empty std::function would throw.
  if (hook) hook();
}

}  // namespace

void FrameStep::Run(float seconds, float slept) {
  // Cleared first, so the wake asks left when Run returns are the ones made during this frame.
  scheduler_.ClearWakes();
  Call(hooks_.input);
  Clock::Advance(seconds, slept);
  scheduler_.StartPending();
  scene_.Root().UpdateTree();
  scheduler_.RunRoutinesAndCalls();
  tweens_.Update(Clock::DeltaTime(), Clock::UnscaledDeltaTime());
  Call(hooks_.afterTweens);
  scheduler_.RunEndOfFrame();
  Call(hooks_.afterEndOfFrame);
  View::FlushDestroyed();
  scene_.EndFrame();
}

}  // namespace qm
