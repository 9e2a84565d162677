#pragma once

namespace qm {

// Fires once the game clock has passed the next time, then waits `interval` from that check.
class IntervalTime {
 public:
  explicit IntervalTime(float seconds);
  // The first check waits `startSeconds`, later ones `seconds`.
  IntervalTime(float startSeconds, float seconds);

  bool IsNextTime();
  // The next check fires.
  void ForceNextTime() { nextTime = 0; }

  float interval;
  float nextTime;
};

}  // namespace qm
