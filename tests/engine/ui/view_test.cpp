/*
 * Exercises the view tree through a fresh scene per test: lookup by path, sibling order, activity,
 * rect layout, frame marking, pointer input and application focus. Views hang under the scene's
 * root, and input enters through the scene, which turns window pixels into layout units before
 * finding the view that is hit. Layout has its origin at the centre with y upward, while window
 * points start at the top left with y downward.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "../core/core_world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scene.h"

namespace qm {
namespace {

// Both kinds of callback go into one list owned by the test, so their order relative to each other
// can be compared.
struct FocusProbe : Component {
  std::vector<std::string>* log;
  explicit FocusProbe(std::vector<std::string>* l) : log(l) {}
  void OnApplicationFocus(bool f) override { log->push_back(f ? "focus" : "blur"); }
  void OnApplicationPause(bool p) override { log->push_back(p ? "pause" : "resume"); }
};

class ViewTest : public ::testing::Test {
 protected:
  test::CoreWorld world;
  View& root() { return world.scene.Root(); }
};

TEST_F(ViewTest, FindByPathAndPathBack) {
  View& panel = root().AddChild("Panel");
  View& value = panel.AddChild("Amount").AddChild("Value");
  // A path starts below the view that is searched, so the root's own name appears neither here nor
  // in Path().
  EXPECT_EQ(root().Find("Panel/Amount/Value"), &value);
  EXPECT_EQ(panel.Find("Amount/Value"), &value);
  EXPECT_EQ(root().Find("Panel/Missing/Value"), nullptr);
  EXPECT_EQ(root().Find("Panel/Amount/Value/Deeper"), nullptr);
  EXPECT_EQ(value.Path(), "Panel/Amount/Value");
}

TEST_F(ViewTest, SiblingOrderFirstAndSecondPlace) {
  View& p = root().AddChild("p");
  View& a = p.AddChild("a");
  View& b = p.AddChild("b");
  View& c = p.AddChild("c");
  // The order goes a b c, then a c b here, then b a c once b is first, and b c a after the clamped
  // move.
  c.SetSiblingIndex(1);
  EXPECT_EQ(p.Child(0), &a);
  EXPECT_EQ(p.Child(1), &c);
  b.SetAsFirstSibling();
  EXPECT_EQ(b.SiblingIndex(), 0);
  EXPECT_EQ(c.SiblingIndex(), 2);
  a.SetSiblingIndex(99);  // clamped to the last place
  EXPECT_EQ(a.SiblingIndex(), 2);
}

TEST_F(ViewTest, ActiveInHierarchyFollowsTheParents) {
  View& p = root().AddChild("p");
  View& c = p.AddChild("c");
  c.SetActive(false);
  p.SetActive(false);
  // The child's own flag turns on under an inactive parent; it is remembered and takes effect when
  // the parent returns.
  c.SetActive(true);
  EXPECT_FALSE(c.ActiveInHierarchy());
  p.SetActive(true);
  EXPECT_TRUE(c.ActiveInHierarchy());
  // A view built apart from the tree stays inactive until it joins an active parent.
  auto loose = std::make_unique<View>("loose");
  loose->SetActive(false);
  loose->SetActive(true);
  EXPECT_FALSE(loose->ActiveInHierarchy());
  // Ownership moves into the tree and loose is left null, so the returned reference is used from
  // here on.
  View& joined = p.AddChild(std::move(loose));
  EXPECT_TRUE(joined.ActiveInHierarchy());
}

TEST_F(ViewTest, RectTransformPlacesAnchoredChildren) {
  // Root is 1080 wide; a 540 x 960 window gives a 1080 x 1920 layout.
  EXPECT_EQ(world.scene.LayoutSize(), (Vec2{1080, 1920}));
  View& bar = root().AddChild("bar");
  // The anchors span the parent's full width at its top edge. Width is therefore 1080 - 40 = 1040,
  // height is the plain 200, and the top-centre pivot sits 1920 / 2 = 960 above the root's centre.
  bar.SetAnchorMin({0, 1});
  bar.SetAnchorMax({1, 1});
  bar.SetPivot({0.5f, 1});
  bar.SetSizeDelta({-40, 200});
  EXPECT_EQ(bar.Size(), (Vec2{1040, 200}));
  EXPECT_EQ(bar.LocalPosition(), (Vec2{0, 960}));
  // Writing the local position works back to the anchored one: (10, 900) less the anchor point (0,
  // 960) is (10, -60).
  bar.SetLocalPosition({10, 900});
  EXPECT_EQ(bar.AnchoredPosition(), (Vec2{10, -60}));
  // The rect is measured from the pivot: -0.5 * 1040 = -520 and -1 * 200 = -200.
  EXPECT_EQ(bar.RectMin(), (Vec2{-520, -200}));
}

// The renderer draws only after a change: every rect-transform write that changes a value must
// mark the frame, and one that writes the value already there must not (tweens write each frame).
TEST_F(ViewTest, RectTransformWritesMarkTheFrameOnlyWhenTheyChangeSomething) {
  View& v = root().AddChild("v");
  // The writes run in this order on one view and their effects add up, so each must differ from
  // the state left by those before it. Size 300 x 200, for example, counts as a change because the
  // size delta before it left 40 x 60. Keep this in mind when adding or moving an entry.
  const std::vector<std::pair<const char*, std::function<void()>>> writes = {
      {"anchor min",
       [&] {
         v.SetAnchorMin({0.2f, 0.5f});
       }},
      {"anchor max",
       [&] {
         v.SetAnchorMax({0.8f, 0.5f});
       }},
      {"both anchors",
       [&] {
         v.SetAnchors({0.3f, 0.3f});
       }},
      {"pivot",
       [&] {
         v.SetPivot({0, 1});
       }},
      {"anchored position",
       [&] {
         v.SetAnchoredPosition({12, -7});
       }},
      {"size delta",
       [&] {
         v.SetSizeDelta({40, 60});
       }},
      {"scale",
       [&] {
         v.SetLocalScale({1.5f, 0.5f, 1});
       }},
      {"turn",
       [&] {
         v.SetLocalEuler({0, 0, 30});
       }},
      {"size",
       [&] {
         v.SetSize({300, 200});
       }},
      {"local position",
       [&] {
         v.SetLocalPosition({100, 50});
       }},
      {"stretch", [&] { v.Stretch(); }},
  };
  for (const auto& [what, write] : writes) {
    // The mark is shared by all views, so it is cleared before each write to tie the result to
    // that write alone.
    View::ClearDirty();
    write();
    EXPECT_TRUE(View::Dirty()) << what << " changed";
    View::ClearDirty();
    write();
    EXPECT_FALSE(View::Dirty()) << what << " written again";
  }
}

TEST_F(ViewTest, ScreenPointsConvertIntoScaledRotatedViews) {
  world.scene.SetScreenSize(540, 960);  // half scale
  View& v = root().AddChild("v");
  // One window pixel is 1080 / 540 = 2 layout units, so this position lies 50 px right of and 100
  // px above the centre.
  v.SetLocalPosition({100, 200});
  v.SetLocalScale({2, 2, 1});
  v.SetLocalEuler({0, 0, 90});
  Vec2 local;
  // Window centre is the root origin; the view's origin is 50 px right and 100 px up of it.
  ASSERT_TRUE(world.scene.ScreenToLocal(v, {270 + 50, 480 - 100}, local));
  EXPECT_NEAR(local.x, 0, 1e-3);
  EXPECT_NEAR(local.y, 0, 1e-3);
  // 20 px to the right on screen = 40 units in root = 20 units local, turned by -90 degrees.
  ASSERT_TRUE(world.scene.ScreenToLocal(v, {270 + 70, 480 - 100}, local));
  EXPECT_NEAR(local.x, 0, 1e-3);
  EXPECT_NEAR(local.y, -20, 1e-3);
  // A zero scale cannot be inverted, so no local point exists and the call returns false.
  v.SetLocalScale({0, 0, 1});
  EXPECT_FALSE(world.scene.ScreenToLocal(v, {0, 0}, local));
}

TEST_F(ViewTest, PointerClicksTheTopmostButtonAndReportsInterfaceHits) {
  View& back = root().AddChild("Back");
  back.SetSize({400, 400});
  back.AddComponent<Image>().raycastTarget = true;
  Button& backButton = back.AddComponent<Button>();
  // Added later and centred on the same spot, this view lies over the middle of Back.
  View& front = root().AddChild("Front");
  front.SetSize({100, 100});
  front.AddComponent<Image>().raycastTarget = true;
  Button& frontButton = front.AddComponent<Button>();
  int backClicks = 0, frontClicks = 0;
  backButton.onClick.Add(this, [&] { ++backClicks; });
  frontButton.onClick.Add(this, [&] { ++frontClicks; });

  const Vec2 centre{270, 480};
  world.scene.PointerDown(centre);
  EXPECT_TRUE(world.scene.IsPointerOverUI());
  EXPECT_TRUE(frontButton.pressed());
  world.scene.PointerUp(centre);
  EXPECT_EQ(frontClicks, 1);
  EXPECT_EQ(backClicks, 0);

  // Release outside the pressed button: no click.
  world.scene.PointerDown({270 + 60, 480});
  world.scene.PointerUp({5, 5});
  EXPECT_EQ(backClicks, 0);
  world.scene.PointerMove({5, 5});
  EXPECT_FALSE(world.scene.IsPointerOverUI());

  // Press by path clicks shown, interactable buttons only.
  EXPECT_TRUE(world.scene.Press("Back"));
  EXPECT_EQ(backClicks, 1);
  backButton.interactable = false;
  EXPECT_FALSE(world.scene.Press("Back"));
  back.SetActive(false);
  EXPECT_FALSE(world.scene.Press("Back"));
  EXPECT_FALSE(world.scene.Press("Nowhere"));
}

TEST_F(ViewTest, BackKeyAndFocusReachTheirListeners) {
  int backs = 0;
  world.scene.onBackKey.Add(this, [&] { ++backs; });
  world.scene.BackKey();
  EXPECT_TRUE(world.scene.BackPressedThisFrame());
  world.Frame();
  EXPECT_FALSE(world.scene.BackPressedThisFrame());
  EXPECT_EQ(backs, 1);

  std::vector<std::string> log;
  root().AddChild("p").AddComponent<FocusProbe>(&log);
  world.scene.SetFocus(false);
  // Repeating the same state must not send a second blur.
  world.scene.SetFocus(false);
  world.scene.SetFocus(true);
  EXPECT_EQ(log, (std::vector<std::string>{"blur", "focus"})) << "another window in front is no background";
  log.clear();
  // Hiding the window and then leaving the foreground gives one blur and one pause, not two of
  // each; the return runs in mirrored order, resume before focus.
  world.scene.SetWindowShown(false);
  world.scene.SetForeground(false);
  world.scene.SetWindowShown(true);
  EXPECT_EQ(log, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
}

}  // namespace
}  // namespace qm
