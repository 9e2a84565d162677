/*
 * Checks that the tip counters keep no state of their own: a set goes straight to the preference
 * store and a get reads it back from there. Each test runs on the fixture's fresh store, writes
 * through one side (the object or the store) and reads through the other, so a cached or tagged
 * value would show. The counts are 32-bit while the store takes wider integers, so both ends of
 * the range are tried, for stored values and for additions.
 */
#include "state/reward_scriptable_object.h"

#include <gtest/gtest.h>

#include "engine/services/preference_store.h"
#include "record_fixture.h"

namespace qm {
namespace {

using RewardScriptableObjectTest = RecordFixture;

TEST_F(RewardScriptableObjectTest, CountersArePlainIntegerPreferencesThatPersist) {
  {
    // The constructor registers the object as the instance and the end of this block unregisters
    // it, so the second object below starts from none.
    RewardScriptableObject stock;
    EXPECT_EQ(RewardScriptableObject::instance, &stock);
    EXPECT_EQ(stock.tipLightCount(), 0);
    EXPECT_EQ(stock.tipRemoveCount(), 0);
    EXPECT_EQ(stock.tipUndoCount(), 0);
    stock.SetTipLightCount(3);
    stock.SetTipRemoveCount(1);
    stock.SetTipUndoCount(7);
    stock.SetTipRemoveCount(stock.tipRemoveCount() - 1);
    // Untagged, under their own names, visible at once.
    EXPECT_EQ(store().GetInt("LightTip", -1), 3);
    // The fallback of -1 tells a stored 0 from a missing key: using up the last tip leaves the key
    // in place.
    EXPECT_EQ(store().GetInt("RemoveTip", -1), 0);
    EXPECT_EQ(store().GetInt("UndoTip", -1), 7);
    EXPECT_FALSE(store().HasKey("key_LightTip_s"));
  }
  EXPECT_EQ(RewardScriptableObject::instance, nullptr);

  Reopen();
  RewardScriptableObject stock;
  EXPECT_EQ(stock.tipLightCount(), 3);
  EXPECT_EQ(stock.tipRemoveCount(), 0);
  EXPECT_EQ(stock.tipUndoCount(), 7);
  // Whatever else sets the preference (the shop, a reward) is seen by the next read.
  store().SetInt("UndoTip", 12);
  EXPECT_EQ(stock.tipUndoCount(), 12);
}

TEST_F(RewardScriptableObjectTest, AnOutOfRangeStoredCountIsLoggedAndHeldAtTheLimit) {
  RewardScriptableObject stock;
  store().SetInt("LightTip", int64_t{1} << 40);
  store().SetInt("RemoveTip", -(int64_t{1} << 40));
  // The low 32 bits of 2^40 are all zero, so a plain narrowing cast would give 0 here and not the
  // limit.
  EXPECT_EQ(stock.tipLightCount(), 2147483647);
  EXPECT_EQ(stock.tipRemoveCount(), -2147483647 - 1);
  EXPECT_TRUE(LogHas("tips: the stored LightTip count 1099511627776 is out of range"));
}

TEST_F(RewardScriptableObjectTest, AdditionsStopAtTheLimitsInsteadOfWrapping) {
  RewardScriptableObject stock;
  struct Case {
    int start;
    int added;
    int expected;
  };
  // The second case passes the upper limit by 1953; the last two start on a limit and step
  // outwards by one.
  for (const Case& c : {Case{5, 2, 7}, Case{2147483600, 2000, 2147483647}, Case{2147483647, 1, 2147483647},
                        Case{-2147483647 - 1, -1, -2147483647 - 1}}) {
    SCOPED_TRACE(c.start);
    stock.SetTipLightCount(c.start);
    stock.SetTipRemoveCount(c.start);
    stock.SetTipUndoCount(c.start);
    stock.AddTipLightCount(c.added);
    stock.AddTipRemoveCount(c.added);
    stock.AddTipUndoCount(c.added);
    EXPECT_EQ(stock.tipLightCount(), c.expected);
    EXPECT_EQ(stock.tipRemoveCount(), c.expected);
    EXPECT_EQ(stock.tipUndoCount(), c.expected);
  }
}

}  // namespace
}  // namespace qm
