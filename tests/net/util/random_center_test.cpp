/*
 * Checks the random helpers: single draws, lists of distinct values, and a bag that hands out each
 * index once. They are tested on fixed seeds, and the center draws from the same generator as
 * Random, so seeding or drawing through one moves the other.
 */
#include "net/util/random_center.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "net/util/random_idxs.h"

namespace qm {
namespace {

TEST(RandomCenterTest, ReseedingReplaysTheSharedGenerator) {
  RandomCenter& center = RandomCenter::Instance();
  EXPECT_EQ(&center, &RandomCenter::Instance());
  center.InitState(42);
  const int a = center.GetIntRange(0, 1000);
  const float b = center.GetRandom();
  // Seeding again restarts the sequence, so the same calls must follow in the same order: the
  // integer first, then the float.
  Random::InitState(42);
  EXPECT_EQ(Random::Range(0, 1000), a);
  EXPECT_EQ(Random::Value(), b);
  for (int i = 0; i < 200; ++i) {
    const int v = center.GetIntRange(3, 5);
    // The upper bound is exclusive for integers, so 3 to 5 gives 3 or 4; the float check below
    // admits both ends.
    EXPECT_TRUE(v == 3 || v == 4);
    const float f = center.GetFloatRange(-1, 1);
    EXPECT_GE(f, -1);
    EXPECT_LE(f, 1);
  }
}

TEST(RandomCenterTest, RandomListDrawsDistinctValuesOrTheWholeSpan) {
  RandomCenter& center = RandomCenter::Instance();
  center.InitState(3);
  const auto drawn = center.GetRandomList(10, 30, 8);
  ASSERT_EQ(drawn.size(), 8u);
  EXPECT_EQ(std::set<int>(drawn.begin(), drawn.end()).size(), 8u);
  for (int v : drawn) {
    EXPECT_GE(v, 10);
    EXPECT_LT(v, 30);
  }
  // The span 5 to 9 holds four values, so asking for 4 or for 10 returns them all in ascending
  // order, without repeats to make up the count.
  EXPECT_EQ(center.GetRandomList(5, 9, 4), (std::vector<int>{5, 6, 7, 8}));
  EXPECT_EQ(center.GetRandomList(5, 9, 10), (std::vector<int>{5, 6, 7, 8}));
  EXPECT_TRUE(center.GetRandomList(9, 9, 3).empty());
  EXPECT_TRUE(center.GetRandomList(9, 2, 3).empty());
  EXPECT_TRUE(center.GetRandomList(0, 100, 0).empty());
}

TEST(RandomIdxsTest, EachIndexComesOutOnceThenTheBagIsEmpty) {
  Random::InitState(11);
  RandomIdxs bag;
  bag.Reset(6);
  std::vector<int> seen;
  while (bag.Count() > 0) {
    const auto v = bag.GetValue();
    ASSERT_TRUE(v);
    EXPECT_EQ(bag.valueTemp, *v);
    seen.push_back(*v);
  }
  // The draw order is random, so sorting leaves only the question whether 0 to 5 each came out
  // once.
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  Log::Clear();
  EXPECT_FALSE(bag.GetValue());
  ASSERT_FALSE(Log::Recent().empty());
  EXPECT_NE(Log::Recent().back().find("[error] RandomIdxs.GetValue"), std::string::npos);
  bag.Reset(2);
  EXPECT_EQ(bag.Count(), 2u);
}

}  // namespace
}  // namespace qm
