/*
 * Lays out a long list with a small ring of item views, reusing view i % n for item i. Init builds
 * the views and lays them out once; after that each scroll event goes to OnScrollValueChange,
 * which works out the visible range, places the views and refills those whose item changed.
 * ResetNum only resizes the content, so RefreshView has to follow when rows must be redrawn.
 */
#include "screens/list_view.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/view.h"

namespace qm {
namespace {

float& Along(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Along(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

void PlaceAlong(View& v, int axis, float at) {
  Vec2 p = v.AnchoredPosition();
  Along(p, axis) = at;
  v.SetAnchoredPosition(p);
}

}  // namespace

bool ListView::Init(int32_t start, int32_t dataNum, std::function<void(View& item, int32_t index)> show) {
  Clear();
  if (child) child->SetActive(false);
  sr = view().GetComponent<ScrollView>();
  if (!sr || !sr->content || !child) {
    Log::Error("list view: " + view().Path() + " needs a scroll view with content and an item template");
    return false;
  }
  sr->onValueChanged.Add(this, &ListView::OnScrollValueChange);
  startIndex = start;
  if (show) onItemShow.Add(this, std::move(show));

  const int axis = Axis();
  childSize = Along(child->Size(), axis);
  viewSize = Along(view().Size(), axis);
  // Written this way round, the test also rejects NaN.
  if (!(childSize > 0)) {
    Log::Error("list view: the item template of " + view().Path() + " has no extent");
    return false;
  }
  // Rows cut off at both ends need two extra views: rows of 100 in a view of 350 give 5, and at
  // offset 60 rows 0 to 4 are in sight.
  const auto count = static_cast<int32_t>(std::floor(viewSize / childSize)) + 2;
  for (int32_t i = 0; i < count; ++i) {
    View& item = sr->content->AddChild(std::string{});
    item.SetAnchorMin(child->AnchorMin());
    item.SetAnchorMax(child->AnchorMax());
    item.SetPivot(child->Pivot());
    item.SetSizeDelta(child->SizeDelta());
    item.SetAnchoredPosition(child->AnchoredPosition());
    item.SetLocalScale(child->LocalScale());
    if (itemTemplate) itemTemplate(item);
    item.SetActive(true);
    childs.push_back(&item);
  }
  ResetNum(dataNum);
  ScrollTo(startIndex);
  // The scroll view reports the move at its next step; laying out now also covers a list whose
  // content did not move at all.
  OnScrollValueChange(sr->normalizedPosition());
  return true;
}

void ListView::ResetNum(int32_t num) {
  maxNum = num;
  totalSize = childSize * static_cast<float>(num);
  if (!sr || !sr->content) return;
  Vec2 size = sr->content->Size();
  Along(size, Axis()) = totalSize;
  sr->content->SetSize(size);
}

void ListView::ScrollTo(int32_t index) {
  if (!sr || !sr->content) return;
  // Capped one item past the offset that brings the last row to the far edge: ten rows of 100 in
  // 350 stop at 750.
  const float offset = std::min(childSize * static_cast<float>(index), childSize + totalSize - viewSize);
  PlaceAlong(*sr->content, Axis(), horizontal ? -offset : offset);
}

void ListView::OnScrollValueChange(Vec2 pos) {
  // Without views the modulo below would divide by zero.
  if (childs.empty() || !(childSize > 0)) return;
  const int axis = Axis();
  const float hidden = totalSize - viewSize;
  // A vertical position is 1 at the top. Ten rows of 100 in a view of 350 hide 650, so 0.5 gives d
  // = 325 and rows 3 to 6.
  const float d = horizontal ? pos.x * hidden : (1 - pos.y) * hidden;
  minAllShowIndex = std::max(0, static_cast<int32_t>(std::floor(d / childSize)));
  maxAllShowIndex = static_cast<int32_t>(std::floor((d + viewSize) / childSize));
  // Each item view moves once, to its slot or out of sight, so a scroll that shows the same
  // rows leaves them untouched.
  const auto views = static_cast<int32_t>(childs.size());
  // Views that get no slot are parked but keep their name, so their old item can return without a
  // refill.
  std::vector<float> at(childs.size(), kParkedPosition);
  for (int32_t i = minAllShowIndex; i <= maxAllShowIndex && i < maxNum; ++i) {
    const float slot = childSize * static_cast<float>(i);
    at[static_cast<size_t>(i % views)] = horizontal ? slot : -slot;
  }
  for (size_t k = 0; k < childs.size(); ++k) PlaceAlong(*childs[k], axis, at[k]);
  for (int32_t i = minAllShowIndex; i <= maxAllShowIndex && i < maxNum; ++i) {
    View& v = *childs[static_cast<size_t>(i % views)];
    const std::string name = std::to_string(i);
    if (v.Name() == name) continue;
    v.SetName(name);
    onItemShow.Invoke(v, i);
  }
}

void ListView::RefreshView(int32_t index) {
  // No index matches an empty name, so the layout refills each visible row.
  for (View* v : childs) v->SetName({});
  if (index != -1) ScrollTo(index);
  if (sr) OnScrollValueChange(sr->normalizedPosition());
}

void ListView::Clear() {
  maxNum = 0;
  if (sr) sr->onValueChanged.Remove(this, &ListView::OnScrollValueChange);
  for (View* v : childs) v->Destroy();
  childs.clear();
}

// The item views are part of this view's tree and go with it.
void ListView::OnDestroy() {
  maxNum = 0;
  if (sr) sr->onValueChanged.Remove(this, &ListView::OnScrollValueChange);
  childs.clear();
}

}  // namespace qm
