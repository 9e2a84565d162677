/*
 * Drives a list that shows many items through a small, fixed set of views. Init sizes the content,
 * makes the views and fills the visible items through the onItemShow callbacks; after that, moving
 * the content and stepping a frame makes the list refill only what came into view. The tests
 * record each callback as an index and view pair, so they can tell a reused view from a new one
 * and a needed refill from a repeated one. The same rules are then checked along x.
 */
#include "screens/list_view.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/view.h"
#include "screens/panel_world.h"

namespace qm {
namespace {

// A list 1000 units high with items 100 high: the content and the item template hang from the
// top edge.
class ListViewTest : public ::testing::Test {
 protected:
  ListViewTest() {
    View& v = w.root().AddChild("List");
    // The view stays hidden until the scroll content, the template and the builder are set, so the
    // components first become active fully wired.
    v.SetActive(false);
    v.SetSizeDelta({600, 1000});
    v.AddComponent<Image>().raycastTarget = true;
    content = &v.AddChild("Content");
    content->SetAnchorMin({0, 1});
    // Stretched across the width and pinned to the top: the size's y is the plain height, and a
    // positive anchored y moves the content up, towards later items.
    content->SetAnchorMax({1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 0});
    View& item = content->AddChild("Item");
    item.SetAnchorMin({0, 1});
    item.SetAnchorMax({1, 1});
    item.SetPivot({0.5f, 1});
    item.SetSizeDelta({0, 100});
    ScrollView& scroll = v.AddComponent<ScrollView>();
    scroll.content = content;
    list = &v.AddComponent<ListView>();
    list->child = &item;
    list->itemTemplate = [](View& view) { view.AddChild("Text").AddComponent<Label>(); };
    v.SetActive(true);
  }

  // The returned callback holds a reference to the vector, not a copy, so the vector has to
  // outlive every refill the list makes.
  std::function<void(View&, int32_t)> Record(std::vector<std::pair<int32_t, View*>>& into) {
    return [&into](View& view, int32_t index) {
      view.Find("Text")->GetComponent<Label>()->SetText("item " + std::to_string(index));
      into.emplace_back(index, &view);
    };
  }
  static std::vector<int32_t> Indexes(const std::vector<std::pair<int32_t, View*>>& calls) {
    std::vector<int32_t> out;
    for (const auto& c : calls) out.push_back(c.first);
    return out;
  }
  static std::vector<int32_t> Range(int32_t from, int32_t to) {
    std::vector<int32_t> out;
    for (int32_t i = from; i <= to; ++i) out.push_back(i);
    return out;
  }
  // Moves the content as a drag would; the scroll view reports it at its next step.
  void ScrollTo(float y) {
    content->SetAnchoredPosition({content->AnchoredPosition().x, y});
    w.Frames(1);
  }

  test::PanelWorld w;
  View* content = nullptr;
  ListView* list = nullptr;
  std::vector<std::pair<int32_t, View*>> calls;
};

TEST_F(ListViewTest, MakesTheViewsThatFillTheListPlusTwoForAnyNumberOfItems) {
  for (const int32_t items : {3, 100, 10000}) {
    SCOPED_TRACE(items);
    // The number of views depends on the list's height alone: 1000 / 100 = 10, plus 2 is 12. Each
    // pass calls Init on the same list again, so the earlier views must not add up, and an empty
    // callback is accepted.
    ASSERT_TRUE(list->Init(0, items, {}));
    EXPECT_EQ(list->childs.size(), 12u);
    EXPECT_FLOAT_EQ(content->Size().y, 100.0f * static_cast<float>(items));
    EXPECT_FALSE(list->child->ActiveSelf()) << "the template is hidden";
    for (View* v : list->childs) EXPECT_NE(v->Find("Text"), nullptr) << "built from the template";
  }
}

TEST_F(ListViewTest, ThreeItemsAreEachShownOnceAndTheOtherViewsStayParked) {
  ASSERT_TRUE(list->Init(0, 3, Record(calls)));
  // Several frames pass so that a refill repeated by later steps would show up as extra calls.
  w.Frames(10);
  EXPECT_EQ(Indexes(calls), Range(0, 2));
  for (size_t i = 0; i < list->childs.size(); ++i) {
    const View& v = *list->childs[i];
    if (i < 3) {
      EXPECT_EQ(v.Name(), std::to_string(i));
      // Items go down from the top edge, so y is negative: 0, -100 and -200.
      EXPECT_FLOAT_EQ(v.AnchoredPosition().y, -100.0f * static_cast<float>(i));
    } else {
      EXPECT_EQ(v.Name(), "");
      EXPECT_FLOAT_EQ(v.AnchoredPosition().y, ListView::kParkedPosition);
    }
  }
}

TEST_F(ListViewTest, ScrollingRefillsOnlyTheItemsThatComeIntoViewAndMakesNoViews) {
  ASSERT_TRUE(list->Init(0, 100, Record(calls)));
  w.Frames(1);
  // Eleven items rather than ten: item 10 starts at 1000, exactly on the list's lower edge, and
  // counts as in view.
  EXPECT_EQ(Indexes(calls), Range(0, 10));
  const size_t views = content->ChildCount();
  calls.clear();

  ScrollTo(50);  // half an item: the same items stay in view
  EXPECT_TRUE(calls.empty());
  ScrollTo(150);
  // The window now covers 150 to 1150: item 0, which ends at 100, has left and item 11, which
  // starts at 1100, has come in.
  EXPECT_EQ(Indexes(calls), std::vector<int32_t>{11});
  EXPECT_EQ(list->minAllShowIndex, 1);
  EXPECT_EQ(list->maxAllShowIndex, 11);
  ScrollTo(250);  // item 12 takes the view that showed item 0
  // The calls were not cleared after the last scroll, so 11 is still at the front and only 12 is
  // new.
  ASSERT_EQ(Indexes(calls), (std::vector<int32_t>{11, 12}));
  EXPECT_EQ(calls[1].second, list->childs[0]);
  EXPECT_FLOAT_EQ(list->childs[0]->AnchoredPosition().y, -1200);
  EXPECT_EQ(list->childs[0]->Find("Text")->GetComponent<Label>()->text(), "item 12");
  EXPECT_EQ(content->ChildCount(), views);
}

TEST_F(ListViewTest, RefreshViewRefillsTheVisibleItemsInPlaceOrAtANewIndex) {
  ASSERT_TRUE(list->Init(0, 100, Record(calls)));
  w.Frames(1);
  calls.clear();
  // A negative index keeps the scroll position and fills the visible items again, even though none
  // of them changed.
  list->RefreshView(-1);
  EXPECT_EQ(Indexes(calls), Range(0, 10));
  EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 0);

  calls.clear();
  list->RefreshView(50);
  // Item 50 goes to the top edge: 50 x 100 = 5000. The window then ends at 6000, where item 60
  // starts, and all eleven are filled inside the call, before any frame runs.
  EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 5000);
  EXPECT_EQ(Indexes(calls), Range(50, 60));
  w.Frames(2);
  EXPECT_EQ(Indexes(calls), Range(50, 60)) << "the scroll view's report changes nothing";
}

TEST_F(ListViewTest, InitTwiceKeepsBothCallbacksAndEachRefillCallsBoth) {
  std::vector<std::pair<int32_t, View*>> first;
  std::vector<std::pair<int32_t, View*>> second;
  ASSERT_TRUE(list->Init(0, 5, Record(first)));
  // Cleared so that what the first callback records from here on comes from the second Init alone.
  first.clear();
  ASSERT_TRUE(list->Init(0, 5, Record(second)));
  EXPECT_EQ(list->onItemShow.Count(), 2u);
  EXPECT_EQ(list->childs.size(), 12u);
  EXPECT_EQ(Indexes(first), Range(0, 4));
  EXPECT_EQ(Indexes(second), Range(0, 4));
  w.Frames(1);
  // Twelve new views and the template make 13. The count is taken after a frame, once the old
  // views have been removed.
  EXPECT_EQ(content->ChildCount(), 13u) << "the first views went with the second Init";
}

TEST_F(ListViewTest, ClearRemovesTheViewsAndStopsFollowingTheScroll) {
  ASSERT_TRUE(list->Init(0, 100, Record(calls)));
  list->Clear();
  w.Frames(1);
  EXPECT_TRUE(list->childs.empty());
  EXPECT_EQ(list->maxNum, 0);
  EXPECT_EQ(content->ChildCount(), 1u) << "only the template is left";
  calls.clear();
  // Without the Clear, this move would have brought items 11 to 14 into view and filled them.
  ScrollTo(400);
  EXPECT_TRUE(calls.empty());

  // A list without a template is refused.
  list->child = nullptr;
  EXPECT_FALSE(list->Init(0, 10, Record(calls)));
  EXPECT_TRUE(test::LogHas("needs a scroll view with content and an item template"));
}

// Sideways: the content and the template hang from the left edge and item i sits 100 i to the
// right; dragging the content to the left brings the later items in.
TEST(ListViewHorizontalTest, LaysTheItemsOutAlongX) {
  test::PanelWorld w;
  View& v = w.root().AddChild("Row");
  v.SetActive(false);
  v.SetSizeDelta({1000, 300});
  v.AddComponent<Image>().raycastTarget = true;
  View& content = v.AddChild("Content");
  content.SetAnchorMin({0, 0});
  content.SetAnchorMax({0, 1});
  content.SetPivot({0, 0.5f});
  content.SetSizeDelta({0, 0});
  View& item = content.AddChild("Item");
  item.SetAnchorMin({0, 0});
  item.SetAnchorMax({0, 1});
  item.SetPivot({0, 0.5f});
  item.SetSizeDelta({100, 0});
  ScrollView& scroll = v.AddComponent<ScrollView>();
  scroll.content = &content;
  // The direction is set on both components: the scroll view for dragging, the list for its
  // layout.
  scroll.horizontal = true;
  scroll.vertical = false;
  ListView& list = v.AddComponent<ListView>();
  list.child = &item;
  list.horizontal = true;
  v.SetActive(true);

  std::vector<int32_t> shown;
  ASSERT_TRUE(list.Init(0, 100, [&](View&, int32_t i) { shown.push_back(i); }));
  EXPECT_EQ(list.childs.size(), 12u);
  EXPECT_FLOAT_EQ(content.Size().x, 10000);
  EXPECT_EQ(shown.size(), 11u);
  shown.clear();
  // Moving left by 150 shows 150 to 1150, the mirror of the vertical case with the sign turned
  // round: here later items need a negative position.
  content.SetAnchoredPosition({-150, content.AnchoredPosition().y});
  w.Frames(1);
  EXPECT_EQ(shown, std::vector<int32_t>{11});
  EXPECT_FLOAT_EQ(list.childs[11]->AnchoredPosition().x, 1100);

  list.RefreshView(20);
  // The item at the left edge again gives the position, now negative: 20 x 100 = 2000 to the left.
  EXPECT_FLOAT_EQ(content.AnchoredPosition().x, -2000);
  EXPECT_EQ(list.minAllShowIndex, 20);
}

}  // namespace
}  // namespace qm
