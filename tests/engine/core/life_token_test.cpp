/*
 * Checks that a callback holding a watcher of its owner's life token can tell that the owner is
 * gone, and that copied, moved or assigned owners keep separate lives. Owner supplies the
 * callbacks for the first test and the copyable state for the second.
 */
#include "engine/core/life_token.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace qm {
namespace {

struct Owner {
  int heard = 0;
  LifeToken life;
  std::function<void()> Callback() {
    // The watcher is captured by value beside the raw this, so the check before ++heard reads
    // nothing from a freed Owner.
    return [this, life = life.Watch()] {
      if (life.Alive()) ++heard;
    };
  }
};

TEST(LifeTokenTest, ACallbackArrivingAfterItsOwnerDiedDoesNothing) {
  auto owner = std::make_unique<Owner>();
  const std::function<void()> early = owner->Callback();
  const std::function<void()> late = owner->Callback();
  early();
  EXPECT_EQ(owner->heard, 1);
  owner.reset();
  late();  // ASan sees it if the callback reached the freed owner
  EXPECT_FALSE(LifeToken::Watcher{}.Alive());
}

TEST(LifeTokenTest, ACopiedOrMovedOwnerHasALifeOfItsOwn) {
  auto a = std::make_unique<Owner>();
  const LifeToken::Watcher watchA = a->life.Watch();
  auto b = std::make_unique<Owner>(*a);
  auto c = std::make_unique<Owner>(std::move(*a));
  const LifeToken::Watcher watchB = b->life.Watch();
  // Moving from *a did not hand its life to c.
  EXPECT_TRUE(watchA.Watches(a->life));
  EXPECT_FALSE(watchA.Watches(b->life));
  EXPECT_FALSE(watchA.Watches(c->life));
  a.reset();
  EXPECT_FALSE(watchA.Alive());
  EXPECT_TRUE(watchB.Alive());
  *b = *c;  // assigned state, not life
  EXPECT_TRUE(watchB.Alive());
  EXPECT_TRUE(watchB.Watches(b->life));
  b.reset();
  EXPECT_FALSE(watchB.Alive());
}

}  // namespace
}  // namespace qm
