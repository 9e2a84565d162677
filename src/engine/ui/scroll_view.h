#pragma once

#include "engine/core/callback_list.h"
#include "engine/core/math.h"
#include "engine/ui/component.h"

namespace qm {

class Scene;
class View;

// A scrolling area: `content` moves inside `viewport` (this component's own view unless set),
// which clips it. The pointer drags the content (once it has moved past a small threshold, and
// then a button pressed under it does not click); on release it glides on and slows down, and an
// elastic end springs back into place. The wheel scrolls by steps.
//
// Positions are in the viewport's local space; `content` should be a child of the viewport. The
// viewport needs a raycast-target image to catch presses between the items.
class ScrollView : public Component {
 public:
  enum class Movement { Unrestricted, Elastic, Clamped };

  // How far (window pixels) the pointer moves before a press becomes a drag.
  static constexpr float kDragThresholdPx = 8;

  View* content = nullptr;
  View* viewport = nullptr;
  bool horizontal = false;
  bool vertical = true;
  Movement movement = Movement::Elastic;
  // Seconds an elastic end takes to spring back.
  float elasticity = 0.1f;
  bool inertia = true;
  // Share of the glide speed left after one second.
  float decelerationRate = 0.135f;
  // Layout units per wheel notch.
  float wheelStep = 120;
  // A larger view (a form's card) over which the wheel and a drag scroll too, not only over the
  // viewport; null: the viewport alone.
  View* scrollArea = nullptr;

  // The normalized position, whenever the content moved (by the pointer, the glide, a setter or
  // a direct write to its rect).
  CallbackList<Vec2> onValueChanged;

  // 0 .. 1 on each axis: x 0 shows the left end, y 0 the bottom end and 1 the top.
  [[nodiscard]] Vec2 normalizedPosition() const;
  void SetNormalizedPosition(Vec2 position);
  [[nodiscard]] float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  void SetHorizontalNormalizedPosition(float x);
  [[nodiscard]] float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetVerticalNormalizedPosition(float y);

  [[nodiscard]] Vec2 velocity() const { return velocity_; }
  void StopMovement() { velocity_ = {}; }
  [[nodiscard]] bool dragging() const { return dragging_; }

  [[nodiscard]] View& Viewport() const;
  // Moves the content the least way that brings `item` (a view under it) into the viewport,
  // within the movement's limits.
  void ScrollToShow(const View& item);
  // The scroll view `v` lies in, or nullptr.
  static ScrollView* Around(const View& v);

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct Bounds {
    Vec2 min;
    Vec2 max;
    [[nodiscard]] Vec2 Size() const { return max - min; }
    bool operator==(const Bounds&) const = default;
  };

  void OnPointerPress(View* hit);
  bool Covers(const View* hit) const;
  void OnWheel(View* hit, Vec2 notches);
  [[nodiscard]] Bounds ViewBounds() const;
  // The content's rect in viewport space, grown around its pivot to the viewport's size when smaller.
  [[nodiscard]] Bounds ContentBounds() const;
  // How far the content must move to be back in bounds, if it were moved by `delta` first.
  [[nodiscard]] Vec2 OffsetFor(Vec2 delta) const;
  [[nodiscard]] Vec2 PointerInViewport() const;
  void SetContentPosition(Vec2 position);
  void SetAxis(int axis, float value);
  void ReportIfMoved();

  Scene* scene_ = nullptr;
  bool pressing_ = false;
  bool dragging_ = false;
  Vec2 pressPx_;
  Vec2 pointerStart_;  // viewport space, where the drag began
  Vec2 contentStart_;  // the content's anchored position then
  Vec2 velocity_;
  Vec2 lastPosition_;
  Bounds lastView_;
  Bounds lastContent_;
  bool reported_ = false;
};

}  // namespace qm
