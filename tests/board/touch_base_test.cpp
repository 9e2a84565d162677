#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "board/touch_base.h"
#include "engine/ui/image.h"
#include "engine/ui/scene.h"
#include "engine/ui/view.h"

namespace qm {
namespace {

struct Event {
  int32_t index;
  TouchBaseType type;
  Vec3 pos;
  bool operator==(const Event&) const = default;
};

std::string Name(TouchBaseType t) {
  switch (t) {
    case TouchBaseType::TouchBegan: return "began";
    case TouchBaseType::TouchMove: return "move";
    case TouchBaseType::TouchFinished: return "finished";
  }
  return "?";
}

void PrintTo(const Event& e, std::ostream* os) {
  *os << e.index << " " << Name(e.type) << " (" << e.pos.x << ", " << e.pos.y << ", " << e.pos.z << ")";
}

// A recogniser on a view of its own, stepped frame by frame as the board steps it.
class TouchBaseTest : public ::testing::Test {
 protected:
  TouchBaseTest() {
    View& v = scene.Root().AddChild("Board");
    v.Stretch();
    touch = &v.AddComponent<TouchBase>();
    touch->onTouched = [this](int32_t index, TouchBaseType type, Vec3 pos) { events.push_back({index, type, pos}); };
  }

  // One frame: the input of `input` lands, the recogniser reads it, the frame's flags end.
  std::vector<Event> Frame(const std::function<void()>& input = {}) {
    events.clear();
    if (input) input();
    touch->InvokeUpdate(1.0f / 60);
    scene.EndFrame();
    return events;
  }

  // A raycast target over the top half of the window, as a panel above the board would be.
  void AddPanelOverTop() {
    View& panel = scene.Root().AddChild("Panel");
    panel.SetAnchorMin({0, 0.5f});
    panel.SetAnchorMax({1, 1});
    panel.SetSizeDelta({});
    panel.AddComponent<Image>().raycastTarget = true;
  }

  Scene scene;
  TouchBase* touch = nullptr;
  std::vector<Event> events;
};

using Events = std::vector<Event>;
constexpr auto kBegan = TouchBaseType::TouchBegan;
constexpr auto kMove = TouchBaseType::TouchMove;
constexpr auto kFinished = TouchBaseType::TouchFinished;

TEST_F(TouchBaseTest, MousePressReportsBeginThenAMoveEveryHeldFrameThenTheEnd) {
  const Vec2 a{100, 700};
  const Vec2 b{140, 720};
  EXPECT_EQ(Frame([&] { scene.PointerDown(a); }), (Events{{0, kBegan, {100, 700, 0}}}));
  EXPECT_TRUE(touch->touchStarted);
  // Held still is still a move, at the same point.
  EXPECT_EQ(Frame(), (Events{{0, kMove, {100, 700, 0}}}));
  EXPECT_EQ(Frame([&] { scene.PointerMove(b); }), (Events{{0, kMove, {140, 720, 0}}}));
  EXPECT_EQ(Frame([&] { scene.PointerUp(b); }), (Events{{0, kFinished, {140, 720, 0}}}));
  EXPECT_FALSE(touch->touchStarted);
  // A mouse that only moves reports nothing.
  EXPECT_EQ(Frame([&] { scene.PointerMove(a); }), Events{});
  EXPECT_EQ(Frame(), Events{});
}

TEST_F(TouchBaseTest, PressAndReleaseInOneFrameStillBeginBeforeTheyEnd) {
  for (const bool finger : {false, true}) {
    const Vec2 p{200, 500};
    EXPECT_EQ(Frame([&] {
                scene.PointerDown(p, finger);
                scene.PointerUp(p, finger);
              }),
              (Events{{0, kBegan, {200, 500, 0}}, {0, kFinished, {200, 500, 0}}}))
        << (finger ? "finger" : "mouse");
    EXPECT_FALSE(touch->touchStarted);
    EXPECT_EQ(Frame(), Events{});
  }
}

TEST_F(TouchBaseTest, ReleasedAndPressedAgainInOneFrameEndsTheFirstPressFirst) {
  for (const bool finger : {false, true}) {
    Frame([&] { scene.PointerDown({10, 10}, finger); });
    EXPECT_EQ(Frame([&] {
                scene.PointerUp({20, 20}, finger);
                scene.PointerDown({30, 30}, finger);
              }),
              (Events{{0, kFinished, {30, 30, 0}}, {0, kBegan, {30, 30, 0}}}))
        << (finger ? "finger" : "mouse");
    Frame([&] { scene.PointerUp({30, 30}, finger); });
  }
}

TEST_F(TouchBaseTest, AFingerReportsItsPhasesAndNothingWhileStandingStill) {
  const Vec2 a{300, 400};
  EXPECT_EQ(Frame([&] { scene.PointerDown(a, true); }), (Events{{0, kBegan, {300, 400, 0}}}));
  EXPECT_EQ(Frame(), Events{});
  EXPECT_EQ(Frame([&] { scene.PointerMove({310, 420}, true); }), (Events{{0, kMove, {310, 420, 0}}}));
  EXPECT_EQ(Frame(), Events{});
  EXPECT_EQ(Frame([&] { scene.PointerUp({310, 420}, true); }), (Events{{0, kFinished, {310, 420, 0}}}));
  EXPECT_EQ(Frame(), Events{});
}

TEST_F(TouchBaseTest, TheMouseOverAPanelIsNotReadButAFingerIs) {
  AddPanelOverTop();
  const Vec2 overPanel{270, 100};
  const Vec2 overBoard{270, 800};
  EXPECT_EQ(Frame([&] { scene.PointerDown(overPanel); }), Events{});
  EXPECT_EQ(Frame(), Events{});
  // Dragged off the panel while held: the press reads as a move from here on.
  EXPECT_EQ(Frame([&] { scene.PointerMove(overBoard); }), (Events{{0, kMove, {270, 800, 0}}}));
  // Let go over the panel: the end waits until the mouse is off it again.
  EXPECT_EQ(Frame([&] { scene.PointerUp(overPanel); }), Events{});
  EXPECT_TRUE(touch->touchStarted);
  EXPECT_EQ(Frame([&] { scene.PointerMove(overBoard); }), (Events{{0, kFinished, {270, 800, 0}}}));
  EXPECT_EQ(Frame([&] { scene.PointerDown(overPanel, true); }), (Events{{0, kBegan, {270, 100, 0}}}));
}

}  // namespace
}  // namespace qm
