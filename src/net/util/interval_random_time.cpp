/*
 * Random-wait timer that is polled: a due time is drawn ahead, compared with the game clock and
 * redrawn after firing.
 */
#include "net/util/interval_random_time.h"

#include "engine/core/clock.h"
#include "engine/core/random.h"

namespace qm {

IntervalRandomTime::IntervalRandomTime(float minSeconds, float maxSeconds) : time{minSeconds, maxSeconds} {
  RandomNextTime();
}

void IntervalRandomTime::RandomNextTime() { nextTime = Clock::Time() + Random::Range(time.x, time.y); }

bool IntervalRandomTime::IsNextTime() const { return nextTime < Clock::Time(); }

bool IntervalRandomTime::IsAutoNextTime() {
  // Until a redraw, IsNextTime keeps answering true.
  if (!IsNextTime()) return false;
  RandomNextTime();
  return true;
}

}  // namespace qm
