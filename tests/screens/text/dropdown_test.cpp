#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/scene.h"
#include "engine/ui/view.h"
#include "screens/text/language.h"
#include "support/game_harness.h"
#include "support/log_lines.h"

namespace qm {
namespace {

// A settings-like panel holding one drop-down of the seven languages.
class DropdownTest : public ::testing::Test {
 protected:
  // The panel fills the root, so the drop-down is a grandchild of the root, and hiding the panel
  // hides it indirectly. The listener is added last, after the options are set, so the record
  // starts empty.
  void SetUp() override {
    View& panel = scene().Root().AddChild("Panel");
    panel.Stretch();
    View& view = panel.AddChild("Lang");
    view.SetSizeDelta({600, 120});
    Image& image = view.AddComponent<Image>();
    image.raycastTarget = true;
    View& caption = view.AddChild("Caption");
    caption.Stretch();
    Label& label = caption.AddComponent<Label>();
    dropdown = &view.AddComponent<Dropdown>();
    dropdown->captionText = &label;
    dropdown->SetOptions(LanguageNames());
    dropdown->onValueChanged.Add(this, [this](int v) { events.push_back(v); });
  }

  Scene& scene() { return harness.scene(); }
  // Null both when the list is closed and when it has no such item. A returned view belongs to the
  // open list and must not be kept past its closing.
  View* ListItem(int i) const {
    return dropdown->List() ? dropdown->List()->Find("Items/Item " + std::to_string(i)) : nullptr;
  }
  // The window pixel at the middle of a view.
  Vec2 Middle(const View& v) { return scene().RootToScreen(v.ToRoot().Apply((v.RectMin() + v.RectMax()) / 2)); }
  // Presses at a pixel whatever lies there, whereas harness.Press goes by the path of a view.
  void Click(Vec2 px) {
    harness.PointerDown(px);
    harness.PointerUp(px);
  }

  GameHarness harness{GameHarness::Bare()};
  Dropdown* dropdown = nullptr;
  std::vector<int> events;
};

TEST_F(DropdownTest, ClickingAnOptionChoosesItOnce) {
  EXPECT_EQ(dropdown->captionText->text(), "English");
  ASSERT_TRUE(harness.Press("Panel/Lang"));
  ASSERT_NE(dropdown->List(), nullptr);
  for (int i = 0; i < kLanguageCount; ++i) {
    ASSERT_NE(ListItem(i), nullptr) << i;
    EXPECT_EQ(ListItem(i)->Find("Label")->GetComponent<Label>()->text(), kLanguageNames[static_cast<size_t>(i)]);
  }
  // The list opens under the drop-down, item after item downward.
  const View& lang = *scene().Root().Find("Panel/Lang");
  // Window y grows downward, so a greater y is lower on the screen.
  EXPECT_GT(Middle(*ListItem(0)).y, Middle(lang).y);
  EXPECT_GT(Middle(*ListItem(1)).y, Middle(*ListItem(0)).y);

  Click(Middle(*ListItem(5)));
  EXPECT_EQ(dropdown->value(), 5);
  EXPECT_EQ(events, std::vector<int>{5});
  EXPECT_EQ(dropdown->captionText->text(), "한국어");
  EXPECT_EQ(dropdown->List(), nullptr);
  // List() is null right after the click, but the view is looked for on the root only after a
  // frame has passed.
  harness.StepFrames(1);
  EXPECT_EQ(scene().Root().Find("Dropdown List"), nullptr);
}

TEST_F(DropdownTest, ClickingBesideTheListClosesItWithoutAChange) {
  dropdown->SetValue(2);
  // Going from 0 to 2 raised an event of its own, which must not count below.
  events.clear();
  ASSERT_TRUE(harness.Press("Panel/Lang"));
  Click({5, 5});
  EXPECT_EQ(dropdown->List(), nullptr);
  EXPECT_EQ(dropdown->value(), 2);
  EXPECT_TRUE(events.empty());
  // Clicking the chosen option again is no change either.
  ASSERT_TRUE(harness.Press("Panel/Lang"));
  Click(Middle(*ListItem(2)));
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(dropdown->List(), nullptr);
}

TEST_F(DropdownTest, ClickingTheDropDownAgainClosesTheList) {
  // Taken once, so that both clicks land on the same pixel, with the list closed and then open.
  const Vec2 px = Middle(*scene().Root().Find("Panel/Lang"));
  Click(px);
  ASSERT_NE(dropdown->List(), nullptr);
  // The list covers the canvas: the press lands on its backdrop, which closes it.
  Click(px);
  EXPECT_EQ(dropdown->List(), nullptr);
  EXPECT_TRUE(events.empty());
}

TEST_F(DropdownTest, ValuesStayInsideTheListAndOnlyChangesAreRaised) {
  dropdown->SetValue(0);
  EXPECT_TRUE(events.empty());
  dropdown->SetValue(99);
  // Seven options give the indices 0 to 6, so 99 is held at 6 and -3 at 0.
  EXPECT_EQ(dropdown->value(), 6);
  dropdown->SetValue(-3);
  EXPECT_EQ(dropdown->value(), 0);
  // The first SetValue(0) left no entry, since the value was 0 already.
  EXPECT_EQ(events, (std::vector<int>{6, 0}));
  dropdown->SetValue(4);
  dropdown->SetOptions({"one", "two"});
  // The value 4 does not exist among two options and moves to the last one, 1; the caption follows
  // although no event is raised.
  EXPECT_EQ(dropdown->value(), 1);
  EXPECT_EQ(dropdown->captionText->text(), "two");
  EXPECT_EQ(events, (std::vector<int>{6, 0, 4})) << "new options raise nothing";
}

TEST_F(DropdownTest, HidingOrRemovingTheDropDownClosesTheList) {
  ASSERT_TRUE(harness.Press("Panel/Lang"));
  // Hides the parent, not the drop-down itself: the list must close although it is no child of the
  // panel.
  scene().Root().Find("Panel")->SetActive(false);
  EXPECT_EQ(dropdown->List(), nullptr);
  harness.StepFrames(1);
  EXPECT_EQ(scene().Root().Find("Dropdown List"), nullptr);

  scene().Root().Find("Panel")->SetActive(true);
  ASSERT_TRUE(harness.Press("Panel/Lang"));
  ASSERT_NE(dropdown->List(), nullptr);
  scene().Root().Find("Panel/Lang")->Destroy();
  harness.StepFrames(1);
  EXPECT_EQ(scene().Root().Find("Dropdown List"), nullptr);
  EXPECT_EQ(scene().Root().Find("Panel/Lang"), nullptr);
}

TEST_F(DropdownTest, NearTheBottomTheListOpensAbove) {
  View& lang = *scene().Root().Find("Panel/Lang");
  // Anchor and pivot at the bottom middle put the drop-down 20 units from the lower edge, too
  // close for a list beneath it.
  lang.SetAnchors({0.5f, 0});
  lang.SetPivot({0.5f, 0});
  lang.SetAnchoredPosition({0, 20});
  ASSERT_TRUE(harness.Press("Panel/Lang"));
  ASSERT_NE(ListItem(6), nullptr);
  // Items run downward, so item 6 is the lowest one; if it is above the drop-down, the whole list
  // is.
  EXPECT_LT(Middle(*ListItem(6)).y, Middle(lang).y);
  Click(Middle(*ListItem(3)));
  EXPECT_EQ(events, std::vector<int>{3});
}

// The scene going while the list is open takes both away cleanly (the list sits on the root).
TEST(DropdownTeardown, TheSceneMayGoWhileTheListIsOpen) {
  for (bool listFirst : {false, true}) {
    GameHarness harness(GameHarness::Bare());
    View& root = harness.scene().Root();
    if (listFirst) root.AddChild("Before");
    View& view = root.AddChild("Lang");
    view.AddComponent<Image>().raycastTarget = true;
    Dropdown& d = view.AddComponent<Dropdown>();
    d.SetOptions({"a", "b"});
    d.Show();
    ASSERT_NE(d.List(), nullptr);
    if (listFirst) view.SetSiblingIndex(static_cast<int>(root.ChildCount()) - 1);  // list now before it
  }
}

}  // namespace
}  // namespace qm
