#include "engine/core/link_slot.h"

#include <gtest/gtest.h>

#include <memory>

namespace qm {
namespace {

class Greeter : public LinkSlot<Greeter> {
 public:
  virtual ~Greeter() = default;
  [[nodiscard]] virtual int Id() const = 0;
};

class NamedGreeter final : public Greeter {
 public:
  explicit NamedGreeter(int id) : id_(id) { Link(this); }
  NamedGreeter(const NamedGreeter&) = delete;
  NamedGreeter& operator=(const NamedGreeter&) = delete;
  [[nodiscard]] int Id() const override { return id_; }

 private:
  int id_;
};

// An old implementation going late (a scene replaced after the new one is built) must leave
// the new one linked; the last one going leaves nothing to dangle.
TEST(LinkSlotTest, OnlyTheLinkedImplementationUnlinksByGoing) {
  struct Case {
    const char* name;
    bool newerFirst;  // the newer implementation goes before the older one
  };
  for (const Case& c : {Case{"older goes first", false}, Case{"newer goes first", true}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Greeter::Linked(), nullptr);
    auto older = std::make_unique<NamedGreeter>(1);
    auto newer = std::make_unique<NamedGreeter>(2);
    ASSERT_NE(Greeter::Linked(), nullptr);
    EXPECT_EQ(Greeter::Linked()->Id(), 2);
    if (c.newerFirst) {
      newer.reset();
      EXPECT_EQ(Greeter::Linked(), nullptr) << "the older one was replaced and does not come back";
      older.reset();
    } else {
      older.reset();
      ASSERT_NE(Greeter::Linked(), nullptr);
      EXPECT_EQ(Greeter::Linked()->Id(), 2);
      newer.reset();
    }
    EXPECT_EQ(Greeter::Linked(), nullptr);
  }
}

}  // namespace
}  // namespace qm
