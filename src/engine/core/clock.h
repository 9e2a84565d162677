#pragma once

#include <cstdint>

namespace qm {

struct ClockState {
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float time = 0;
  float unscaledTime = 0;
  float timeScale = 1;
  int64_t frameCount = 0;
};

// Frame time of the running engine: scaled time for game motion and locks, unscaled for
// real-time measures (tap length), and a monotonic wall clock since start-up.
class Clock {
 public:
  // One frame never advances more than this, so a stall does not teleport the game.
  static constexpr float kMaxFrameStep = 0.1f;

  static float DeltaTime() { return state_.deltaTime; }
  static float UnscaledDeltaTime() { return state_.unscaledDeltaTime; }
  static float Time() { return state_.time; }
  static float UnscaledTime() { return state_.unscaledTime; }
  static float TimeScale() { return state_.timeScale; }
  static void SetTimeScale(float scale) { state_.timeScale = scale < 0 ? 0 : scale; }
  static int64_t FrameCount() { return state_.frameCount; }
  // Seconds since the program started, from the monotonic clock (not frame based).
  static double RealtimeSinceStartup();

  // Starts a new frame that lasted `unscaledSeconds` (clamped to kMaxFrameStep), plus
  // `sleptSeconds` the frame loop slept on purpose while nothing was due: those count in full,
  // so timers see the time that passed.
  static void Advance(float unscaledSeconds, float sleptSeconds = 0);
  // Back to time 0 (a fresh world in tests).
  static void Reset();

 private:
  static inline ClockState state_{};
};

}  // namespace qm
