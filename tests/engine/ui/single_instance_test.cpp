/*
 * Checks two ways of keeping one object per type. A component's first copy claims a static pointer
 * and later copies lose their views on the next frame, while a plain object is built on first
 * access and built anew after a release.
 */
#include <gtest/gtest.h>

#include "../core/core_world.h"
#include "engine/core/c_singleton.h"
#include "engine/core/single_instance_base.h"
#include "engine/ui/component.h"

namespace qm {
namespace {

struct Hub : SingleInstanceBase<Hub, Component> {
  int awakes = 0;
  void _Awake() override { ++awakes; }
};

struct Counter {
  int value = 0;
};

TEST(SingleInstance, FirstWinsLaterCopiesRemoveThemselvesAndTheSlotClears) {
  test::CoreWorld world;
  View& first = world.scene.Root().AddChild("first");
  Hub& hub = first.AddComponent<Hub>();
  EXPECT_EQ(Hub::Instance, &hub);
  EXPECT_EQ(hub.awakes, 1);

  View& second = world.scene.Root().AddChild("second");
  Hub& copy = second.AddComponent<Hub>();
  // The copy is read before the frame below, which takes away its whole view.
  EXPECT_EQ(copy.awakes, 0);
  world.Frame();
  EXPECT_EQ(world.scene.Root().Find("second"), nullptr);
  EXPECT_EQ(Hub::Instance, &hub);

  first.Destroy();
  world.Frame();
  EXPECT_EQ(Hub::Instance, nullptr);
}

TEST(SingleInstance, PlainSingletonIsMadeOnFirstUse) {
  // Static state outlives a test, so the check starts by dropping it.
  CSingleton<Counter>::Release();
  EXPECT_FALSE(CSingleton<Counter>::Exists());
  CSingleton<Counter>::Instance().value = 3;
  EXPECT_EQ(CSingleton<Counter>::Instance().value, 3);
  CSingleton<Counter>::Release();
  EXPECT_EQ(CSingleton<Counter>::Instance().value, 0);
}

}  // namespace
}  // namespace qm
