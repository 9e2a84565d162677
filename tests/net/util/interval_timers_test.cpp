/*
 * Checks when three repeating timers fire, moving a simulated clock by hand instead of sleeping. A
 * test advances the clock, asks the timer, then reads nextTime to see how it rescheduled: from the
 * old target, from the time of the check, or by a random draw.
 */
#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "net/util/high_interval_time.h"
#include "net/util/interval_random_time.h"
#include "net/util/interval_time.h"

namespace qm {
namespace {

// Runs frames of at most 0.05 s until the game clock reaches `t`.
void AdvanceTo(float t) {
  while (Clock::Time() < t - 1e-4f) Clock::Advance(std::min(0.05f, t - Clock::Time()));
}

// The clock is shared static state, so time left over from an earlier test would shift the first
// due time.
class IntervalTimersTest : public ::testing::Test {
 protected:
  void SetUp() override { Clock::Reset(); }
  void TearDown() override { Clock::Reset(); }
};

TEST_F(IntervalTimersTest, HighIntervalTimeKeepsItsSchedule) {
  HighIntervalTime timer(1);
  EXPECT_TRUE(timer.IsNextTime()) << "fires at once: nextTime starts at 0";
  EXPECT_FLOAT_EQ(timer.nextTime, 1);
  AdvanceTo(0.9f);
  EXPECT_FALSE(timer.IsNextTime());
  AdvanceTo(1.2f);
  EXPECT_TRUE(timer.IsNextTime());
  // The check at 1.2 moves the target from 1 to 2, not to 2.2, so a late check does not push back
  // later firings.
  EXPECT_NEAR(timer.nextTime, 2, 1e-4);
  AdvanceTo(2.1f);
  EXPECT_TRUE(timer.IsNextTime());
  EXPECT_NEAR(timer.nextTime, 3, 1e-4);
  EXPECT_FALSE(timer.IsNextTime());
}

TEST_F(IntervalTimersTest, IntervalTimeWaitsFromEachFiring) {
  IntervalTime timer(1);
  EXPECT_FLOAT_EQ(timer.nextTime, 1);
  AdvanceTo(1);
  EXPECT_FALSE(timer.IsNextTime()) << "fires only once the time is passed";
  AdvanceTo(1.3f);
  EXPECT_TRUE(timer.IsNextTime());
  EXPECT_NEAR(timer.nextTime, 2.3f, 1e-4);  // from the check, not from the schedule
  EXPECT_FALSE(timer.IsNextTime());
  timer.ForceNextTime();
  EXPECT_TRUE(timer.IsNextTime());

  // Built at about 1.3, so first due at 1.5; the check at 1.6 then adds the second interval: 1.6 +
  // 5 = 6.6.
  IntervalTime delayed(0.2f, 5);
  AdvanceTo(1.6f);
  EXPECT_TRUE(delayed.IsNextTime()) << "the first wait is the start interval";
  EXPECT_NEAR(delayed.nextTime, 6.6f, 1e-4);
}

TEST_F(IntervalTimersTest, IntervalRandomTimeDrawsWithinItsRange) {
  Random::InitState(7);
  IntervalRandomTime timer(0.5f, 1.5f);
  EXPECT_GE(timer.nextTime, 0.5f);
  EXPECT_LE(timer.nextTime, 1.5f);
  EXPECT_FALSE(timer.IsAutoNextTime());
  const float first = timer.nextTime;
  AdvanceTo(first + 0.05f);
  EXPECT_TRUE(timer.IsNextTime());
  EXPECT_TRUE(timer.IsNextTime()) << "IsNextTime does not draw";
  // Unlike IsNextTime, this draws a new wait, counted from the current time, once the old one has
  // passed.
  EXPECT_TRUE(timer.IsAutoNextTime());
  EXPECT_GE(timer.nextTime, Clock::Time() + 0.5f);
  EXPECT_LE(timer.nextTime, Clock::Time() + 1.5f);
  EXPECT_FALSE(timer.IsNextTime());
}

}  // namespace
}  // namespace qm
