/*
 * Keeps the frame times, which move only through Advance, apart from the real time read directly
 * from the monotonic clock.
 */
#include "engine/core/clock.h"

#include <algorithm>
#include <chrono>

namespace qm {
namespace {
const auto kStartup = std::chrono::steady_clock::now();
}

double Clock::RealtimeSinceStartup() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - kStartup).count();
}

void Clock::Advance(float unscaledSeconds, float sleptSeconds) {
  // A frame of 0.5 s plus 2 s of sleep gives 0.1 + 2 = 2.1 s; negative inputs count as 0.
  const float step = std::clamp(unscaledSeconds, 0.0f, kMaxFrameStep) + std::max(0.0f, sleptSeconds);
  state_.unscaledDeltaTime = step;
  state_.deltaTime = step * state_.timeScale;
  state_.unscaledTime += step;
  state_.time += state_.deltaTime;
  ++state_.frameCount;
}

void Clock::Reset() { state_ = ClockState{}; }

}  // namespace qm
