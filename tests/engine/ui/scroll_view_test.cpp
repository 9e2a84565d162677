#include "engine/ui/scroll_view.h"

#include <gtest/gtest.h>

#include <vector>

#include "../core/core_world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scene.h"

namespace qm {
namespace {

// A 600 x 1000 viewport at the canvas centre over a 3000-unit-tall column, top aligned; the canvas
// is drawn at half scale, so one layout unit is half a window pixel.
class ScrollViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    View& v = world.scene.Root().AddChild("List");
    v.SetSizeDelta({600, 1000});
    v.AddComponent<Image>().raycastTarget = true;
    View& c = v.AddChild("Content");
    c.SetAnchorMin({0, 1});
    c.SetAnchorMax({1, 1});
    c.SetPivot({0.5f, 1});
    c.SetSizeDelta({0, 3000});
    scroll = &v.AddComponent<ScrollView>();
    scroll->content = &c;
    content = &c;
    scroll->onValueChanged.Add(this, [this](Vec2 p) { reports.push_back(p); });
    world.Frame();
  }

  Vec2 Px(Vec2 layout) { return world.scene.RootToScreen(layout); }
  // Presses at `from`, moves to `to` over `frames` frames, and (when asked) lets go there.
  void Drag(Vec2 from, Vec2 to, int frames, bool release = true) {
    world.scene.PointerDown(Px(from));
    world.Frame();
    for (int i = 1; i <= frames; ++i) {
      world.scene.PointerMove(Px(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames))));
      world.Frame();
    }
    if (release) {
      world.scene.PointerUp(Px(to));
      world.Frame();
    }
  }
  float Y() const { return content->AnchoredPosition().y; }

  test::CoreWorld world;
  ScrollView* scroll = nullptr;
  View* content = nullptr;
  std::vector<Vec2> reports;
};

TEST_F(ScrollViewTest, NormalizedPositionReadsAndMovesTheContent) {
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);  // top
  ASSERT_FALSE(reports.empty());                             // the first step reports where it is
  reports.clear();

  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_FLOAT_EQ(Y(), 2000);  // the bottom end at the viewport's bottom
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
  scroll->SetVerticalNormalizedPosition(0.25f);
  EXPECT_FLOAT_EQ(Y(), 1500);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_FLOAT_EQ(reports.back().y, 0.25f);

  // A direct write to the content is reported at the next step.
  content->SetAnchoredPosition({content->AnchoredPosition().x, 1000});
  world.Frame();
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_FLOAT_EQ(reports.back().y, 0.5f);
  world.Frame();
  EXPECT_EQ(reports.size(), 3u);  // no move, no report
}

TEST_F(ScrollViewTest, DragMovesTheContentWithThePointer) {
  Drag({0, -300}, {0, 100}, 10, false);  // 400 units up
  EXPECT_TRUE(scroll->dragging());
  // Everything past the threshold; what the threshold ate is not made up for.
  EXPECT_NEAR(Y(), 400 - ScrollView::kDragThresholdPx / world.scene.Scale(), 45);
  EXPECT_GT(Y(), 300);
  const float held = Y();
  world.Frames(5);  // holding still keeps it there
  EXPECT_FLOAT_EQ(Y(), held);
  world.scene.PointerUp(Px({0, 100}));
  world.Frame();
  EXPECT_FALSE(scroll->dragging());
}

TEST_F(ScrollViewTest, ElasticEndsGiveWhileDraggedAndSpringBack) {
  Drag({0, 400}, {0, -400}, 10, false);  // pulls the top end down by up to 800
  EXPECT_LT(Y(), 0);
  EXPECT_GT(Y(), -400);  // it gives less than the pointer moved
  world.scene.PointerUp(Px({0, -400}));
  world.Frames(60);
  EXPECT_NEAR(Y(), 0, 0.001f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 0.001f);
  EXPECT_EQ(scroll->velocity(), Vec2{});
}

TEST_F(ScrollViewTest, ReleasedContentGlidesOnSlowsDownAndStopsAtTheEnd) {
  Drag({0, -400}, {0, 400}, 4);  // a fast flick up
  const float atRelease = Y();
  EXPECT_GT(scroll->velocity().y, 1000);
  world.Frames(10);
  EXPECT_GT(Y(), atRelease);  // still going
  world.Frames(600);
  EXPECT_EQ(scroll->velocity(), Vec2{});
  EXPECT_GE(Y(), 0);
  EXPECT_LE(Y(), 2000.01f);

  // Without inertia it stops where it was let go.
  scroll->inertia = false;
  scroll->SetVerticalNormalizedPosition(1);
  Drag({0, -400}, {0, 400}, 4);
  const float stopped = Y();
  world.Frames(30);
  EXPECT_FLOAT_EQ(Y(), stopped);
}

TEST_F(ScrollViewTest, ClampedContentNeverPassesItsEnds) {
  scroll->movement = ScrollView::Movement::Clamped;
  Drag({0, 400}, {0, -400}, 10, false);
  EXPECT_FLOAT_EQ(Y(), 0);
  world.scene.PointerUp(Px({0, -400}));
  world.Frame();
  scroll->SetVerticalNormalizedPosition(0);
  Drag({0, -400}, {0, 400}, 10);
  world.Frames(120);
  EXPECT_FLOAT_EQ(Y(), 2000);
}

TEST_F(ScrollViewTest, DraggingOverAButtonDoesNotClickItButATapDoes) {
  View& item = content->AddChild("Item");
  item.SetAnchors({0.5f, 1});
  item.SetAnchoredPosition({0, -500});  // at the viewport's centre
  item.SetSizeDelta({500, 200});
  item.AddComponent<Image>().raycastTarget = true;
  int clicks = 0;
  item.AddComponent<Button>().onClick.Add(this, [&] { ++clicks; });

  Drag({0, 0}, {0, 30}, 3);  // 30 units is 15 px: past the threshold
  EXPECT_EQ(clicks, 0);
  EXPECT_GT(Y(), 0);
  content->SetAnchoredPosition({content->AnchoredPosition().x, 0});
  world.Frames(60);
  Drag({0, 0}, {0, 2}, 1);  // a tap that wobbles 1 px
  EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollViewTest, ContentOutsideTheViewportCannotBeHit) {
  View& item = content->AddChild("Below");
  item.SetAnchors({0.5f, 1});
  item.SetAnchoredPosition({0, -1300});  // 300 units under the viewport's bottom edge
  item.SetSizeDelta({500, 200});
  item.AddComponent<Image>().raycastTarget = true;
  EXPECT_TRUE(scroll->view().ClipChildren());
  EXPECT_EQ(world.scene.HitTest(Px({0, -800})), nullptr);
  scroll->SetVerticalNormalizedPosition(0.8f);  // 400 up: now inside
  EXPECT_EQ(world.scene.HitTest(Px({0, -400})), &item);
}

TEST_F(ScrollViewTest, WheelScrollsByStepsAndStopsAtTheEnds) {
  world.scene.PointerWheel(Px({0, 0}), {0, -1});  // towards the user: further down the list
  EXPECT_FLOAT_EQ(Y(), scroll->wheelStep);
  world.scene.PointerWheel(Px({0, 0}), {0, 3});
  EXPECT_FLOAT_EQ(Y(), 0);
  world.scene.PointerWheel(Px({0, 0}), {0, -100});
  EXPECT_FLOAT_EQ(Y(), 2000);
  world.scene.PointerWheel(Px({0, 700}), {0, 1});  // not over the list
  EXPECT_FLOAT_EQ(Y(), 2000);
}

TEST_F(ScrollViewTest, HorizontalListMovesOnlyAlongX) {
  scroll->vertical = false;
  scroll->horizontal = true;
  content->SetAnchorMin({0, 0});
  content->SetAnchorMax({0, 1});
  content->SetPivot({0, 0.5f});
  content->SetSizeDelta({1800, 0});
  content->SetAnchoredPosition({});
  world.Frame();
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0);  // left end
  scroll->SetHorizontalNormalizedPosition(1);
  EXPECT_FLOAT_EQ(content->AnchoredPosition().x, -1200);
  Drag({200, 0}, {200, 300}, 5);  // vertical moves do nothing
  world.Frames(30);
  EXPECT_FLOAT_EQ(content->AnchoredPosition().x, -1200);
  EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 0);
  Drag({200, 0}, {-100, 0}, 5, false);  // past the right end: gives
  EXPECT_LT(content->AnchoredPosition().x, -1200);
}

TEST_F(ScrollViewTest, ContentShorterThanTheViewStaysAtTheTop) {
  content->SetSizeDelta({0, 400});
  world.Frame();
  Drag({0, 0}, {0, 300}, 5);
  world.Frames(60);
  EXPECT_NEAR(Y(), 0, 0.001f);
}

}  // namespace
}  // namespace qm
