/*
 * Pins down the seeded generator: integer ranges leave out their top, float ranges stay within
 * both ends, and a seed replays its sequence. InitState sets the state that Range and Value both
 * draw from, so the tests seed before drawing.
 */
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <set>

namespace qm {
namespace {

TEST(Random, IntegerRangeExcludesTheTopAndCoversTheRest) {
  Random::InitState(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = Random::Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    seen.insert(v);
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
  EXPECT_EQ(Random::Range(5, 5), 5);
  // With nothing between the ends, the first argument comes back.
  EXPECT_EQ(Random::Range(5, 2), 5);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(Random::Range(-3, -2), -3);
}

TEST(Random, FloatRangeStaysInsideBothEnds) {
  Random::InitState(11);
  for (int i = 0; i < 2000; ++i) {
    const float v = Random::Range(4.0f, 6.0f);
    ASSERT_GE(v, 4.0f);
    ASSERT_LE(v, 6.0f);
  }
}

TEST(Random, SameSeedSameSequence) {
  Random::InitState(42);
  const int a = Random::Range(0, 1000000);
  const float b = Random::Value();
  Random::InitState(42);
  EXPECT_EQ(Random::Range(0, 1000000), a);
  EXPECT_EQ(Random::Value(), b);
}

}  // namespace
}  // namespace qm
