/*
 * Sends pointer events through an offscreen world and records which of the trigger's three events
 * fire, and in what order. The widget carries the trigger and an icon lies on top of it, so a
 * press that lands on the icon has to reach the parent's trigger. The checks compare the whole
 * list, so an extra or misplaced event fails as well as one that is absent.
 */
#include "screens/inherit_click_event_trigger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/image.h"
#include "engine/ui/scene.h"
#include "engine/ui/view.h"
#include "screens/panel_world.h"

namespace qm {
namespace {

// A 200-unit square in the middle of a 540 x 960 window (100 pixels square around 270, 480).
class InheritClickEventTriggerTest : public ::testing::Test {
 protected:
  InheritClickEventTriggerTest() {
    View& v = w.root().AddChild("Widget");
    v.SetSizeDelta({200, 200});
    v.AddComponent<Image>().raycastTarget = true;
    View& inner = v.AddChild("Icon");
    inner.SetSizeDelta({80, 80});
    inner.AddComponent<Image>().raycastTarget = true;
    trigger = &v.AddComponent<InheritClickEventTrigger>();
    trigger->onPointDown.Add(this, [this] { events.push_back("down"); });
    trigger->onPointUp.Add(this, [this] { events.push_back("up"); });
    trigger->onClick.Add(this, [this] { events.push_back("click"); });
  }

  test::PanelWorld w;
  InheritClickEventTrigger* trigger = nullptr;
  std::vector<std::string> events;
};

TEST_F(InheritClickEventTriggerTest, PressReleaseAndClickOnTheWidgetOrWhatIsOnIt) {
  // In pixels the widget spans 220 to 320 by 430 to 530 and the icon 250 to 290 by 460 to 500, so
  // x = 300 hits the widget beside the icon.
  w.world().PointerDown({300, 500});
  EXPECT_EQ(events, std::vector<std::string>{"down"});
  w.world().PointerUp({300, 500});
  EXPECT_EQ(events, (std::vector<std::string>{"down", "up", "click"}));

  events.clear();
  w.world().PointerDown({270, 480});  // on the icon over the widget
  w.world().PointerUp({270, 480});
  EXPECT_EQ(events, (std::vector<std::string>{"down", "up", "click"}));
}

TEST_F(InheritClickEventTriggerTest, AReleaseElsewhereIsNoClickAndAPressElsewhereIsNothing) {
  w.world().PointerDown({300, 500});
  w.world().PointerMove({30, 900});
  w.world().PointerUp({30, 900});
  EXPECT_EQ(events, (std::vector<std::string>{"down", "up"}));

  events.clear();
  // The release over the widget counts for nothing because the press began outside it: not even
  // "up" is raised.
  w.world().PointerDown({30, 900});
  w.world().PointerUp({300, 500});
  EXPECT_TRUE(events.empty());

  // A tap: press and release in one frame.
  bool tapped = false;
  w.world().engine().onInput.Add(&tapped, [&] {
    if (tapped) return;
    // The flag limits the tap to one frame's input, and its address is the handler's owner key.
    tapped = true;
    Scene::Main()->PointerDown({300, 500});
    Scene::Main()->PointerUp({300, 500});
  });
  w.Frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"down", "up", "click"}));
}

}  // namespace
}  // namespace qm
