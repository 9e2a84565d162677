/*
 * Polled timer check that moves its due time forward by exact intervals, catching up when late.
 */
#include "net/util/high_interval_time.h"

#include "engine/core/clock.h"

namespace qm {

bool HighIntervalTime::IsNextTime() {
  const float now = Clock::Time();
  const float late = now - nextTime;
  if (late >= 0) {
    nextTime = now + interval - late;
    return true;
  }
  return false;
}

}  // namespace qm
