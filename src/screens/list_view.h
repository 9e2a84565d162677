#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/callback_list.h"
#include "engine/core/math.h"
#include "engine/ui/component.h"

namespace qm {

class ScrollView;
class View;

// A scrolling list of many data items shown with a few recycled item views: as many as fill the
// visible area plus two. Sits on the view of a ScrollView whose content holds the items. Each
// item view is made from the template: `child` gives its rect, `itemTemplate` builds its
// content. As the list scrolls each view moves to the slot of the item it now shows and, when
// that item changed, onItemShow refills it. An item view's name is the index it shows (empty:
// to be refilled).
//
// Vertical lists: the content is anchored at the viewport's top with its pivot on its top edge,
// the template at the content's top with its pivot on its top edge; item i sits childSize * i
// below the top. Horizontal lists: the same along x from the left edge, item i childSize * i to
// the right.
class ListView : public Component {
 public:
  using OnItemShow = CallbackList<View&, int32_t>;
  using ItemTemplate = std::function<void(View& item)>;

  // Where a view waits while it shows nothing: far outside the content.
  static constexpr float kParkedPosition = 1048575;

  View* child = nullptr;
  ItemTemplate itemTemplate;
  bool horizontal = false;
  OnItemShow onItemShow;
  int32_t maxNum = 0;
  int32_t minAllShowIndex = 0;
  int32_t maxAllShowIndex = 0;
  std::vector<View*> childs;
  ScrollView* sr = nullptr;
  int32_t startIndex = 0;
  float childSize = 0;
  float viewSize = 0;
  float totalSize = 0;

  // Sets the list up for `dataNum` items scrolled to item `start`. The callback is added to
  // those of earlier calls. False (logged) without a scroll view, content, template or with a
  // template of no extent.
  bool Init(int32_t start, int32_t dataNum, std::function<void(View& item, int32_t index)> show);
  // A new number of items: the content is resized, the views are not refilled.
  void ResetNum(int32_t num);
  // Refills every visible view; scrolls to `index` first unless it is -1.
  void RefreshView(int32_t index);
  void OnScrollValueChange(Vec2 pos);
  // Removes the item views and this list's scroll listener.
  void Clear();

  void OnDestroy() override;

 private:
  [[nodiscard]] int Axis() const { return horizontal ? 0 : 1; }
  void ScrollTo(int32_t index);
};

}  // namespace qm
