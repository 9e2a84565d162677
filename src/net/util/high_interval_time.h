#pragma once

namespace qm {

// Fires on a fixed schedule of the game clock (0, interval, 2 x interval, ...): a late check
// shortens the next wait, so the ticks do not drift.
class HighIntervalTime {
 public:
  explicit HighIntervalTime(float seconds) : interval(seconds) {}

  bool IsNextTime();

  float interval;
  float nextTime = 0;
};

}  // namespace qm
