/*
 * Polled timer that restarts its wait from the moment of the successful check.
 */
#include "net/util/interval_time.h"

#include "engine/core/clock.h"

namespace qm {

IntervalTime::IntervalTime(float seconds) : IntervalTime(seconds, seconds) {}

IntervalTime::IntervalTime(float startSeconds, float seconds)
    : interval(seconds), nextTime(Clock::Time() + startSeconds) {}

bool IntervalTime::IsNextTime() {
  const float now = Clock::Time();
  if (now > nextTime) {
    // Counted from now, not from nextTime, so lateness is never caught up.
    nextTime = now + interval;
    return true;
  }
  return false;
}

}  // namespace qm
