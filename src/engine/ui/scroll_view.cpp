/*
 * Moves the content inside its viewport in answer to presses, drags and wheel turns, and reports
 * the new normalized position. The scene's callbacks only start a press or apply a wheel step;
 * Update polls the pointer to drag, and otherwise glides or springs back. Both rects are compared
 * in viewport space, and OffsetFor turns that comparison into the correction that dragging, the
 * wheel, gliding and ScrollToShow share. ReportIfMoved comes last in each of these paths, because
 * it also stores the position from which Update derives the drag's speed.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/clock.h"
#include "engine/ui/scene.h"
#include "engine/ui/view.h"

namespace qm {
namespace {

constexpr float kSnapDistance = 0.1f;

// Returns a reference, so one loop over axes 0 and 1 can write x or y.
float& Axis(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Axis(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

// How far an elastic end gives when dragged `over` past it: less and less the further it goes.
float RubberDelta(float over, float viewSize) {
  if (viewSize <= 0) return 0;
  // In a view 1000 high, 100 past the end gives about 52 and 1000 past gives about 355; the result
  // approaches viewSize but never reaches it.
  const float give = (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize;
  return over < 0 ? -give : give;
}

// Counts `ancestor` itself as inside; a null `v`, a press over nothing, is inside nothing.
bool Inside(const View* v, const View& ancestor) {
  for (; v; v = v->Parent())
    if (v == &ancestor) return true;
  return false;
}

}  // namespace

View& ScrollView::Viewport() const { return viewport ? *viewport : view(); }

void ScrollView::Awake() { Viewport().SetClipChildren(true); }

// Again, for a viewport set after the component was added.
void ScrollView::Start() { Viewport().SetClipChildren(true); }

void ScrollView::OnEnable() {
  scene_ = Scene::Main();
  if (!scene_) return;
  scene_->onPointerPress.Add(this, &ScrollView::OnPointerPress);
  scene_->onPointerWheel.Add(this, &ScrollView::OnWheel);
}

// Drops the gesture and the speed too, so enabling again does not resume an old drag or glide.
void ScrollView::OnDisable() {
  pressing_ = dragging_ = false;
  velocity_ = {};
  if (!scene_) return;
  scene_->onPointerPress.RemoveOwner(this);
  scene_->onPointerWheel.RemoveOwner(this);
  scene_ = nullptr;
}

ScrollView::Bounds ScrollView::ViewBounds() const {
  const View& v = Viewport();
  return {v.RectMin(), v.RectMax()};
}

ScrollView::Bounds ScrollView::ContentBounds() const {
  Affine rootToView;
  // A viewport whose transform has no inverse cannot place the content, so the content counts as
  // filling the view exactly.
  if (!Viewport().ToRoot().Invert(rootToView)) return ViewBounds();
  const Affine m = rootToView * content->ToRoot();
  const Vec2 lo = content->RectMin();
  const Vec2 hi = content->RectMax();
  // All four corners are needed: under rotation or a negative scale the content's own min and max
  // need not be the extremes in viewport space.
  const Vec2 corners[4] = {m.Apply(lo), m.Apply({hi.x, lo.y}), m.Apply(hi), m.Apply({lo.x, hi.y})};
  Bounds b{corners[0], corners[0]};
  for (const Vec2& c : corners) {
    b.min = {std::min(b.min.x, c.x), std::min(b.min.y, c.y)};
    b.max = {std::max(b.max.x, c.x), std::max(b.max.y, c.y)};
  }
  // Content smaller than the view behaves as if it filled the view around its pivot.
  const Vec2 excess = ViewBounds().Size() - b.Size();
  // A 400 high content in a 1000 high view has an excess of 600. With pivot y 1 all of it goes
  // below, so the content rests at the top; with 0.5 each side gets 300.
  for (int a = 0; a < 2; ++a) {
    const float e = Axis(excess, a);
    if (e <= 0) continue;
    const float pivot = Axis(content->Pivot(), a);
    Axis(b.min, a) -= e * pivot;
    Axis(b.max, a) += e * (1 - pivot);
  }
  return b;
}

// With a view from 0 to 1000 and content from -500 to 1000, a delta of y -200 leaves the top at
// 800 and returns +200; a delta of +600 lifts the bottom to 100 and returns -100. Axes that do not
// scroll return 0.
Vec2 ScrollView::OffsetFor(Vec2 delta) const {
  Vec2 offset;
  if (movement == Movement::Unrestricted || !content) return offset;
  const Bounds view = ViewBounds();
  const Bounds c = ContentBounds();
  const bool axes[2] = {horizontal, vertical};
  for (int a = 0; a < 2; ++a) {
    if (!axes[a]) continue;
    const float lo = Axis(c.min, a) + Axis(delta, a);
    const float hi = Axis(c.max, a) + Axis(delta, a);
    // Vertically the top end wins, horizontally the left one.
    const bool shortOfMax = hi < Axis(view.max, a);
    if (lo > Axis(view.min, a) && !(a == 1 && shortOfMax))
      Axis(offset, a) = Axis(view.min, a) - lo;
    else if (shortOfMax)
      Axis(offset, a) = Axis(view.max, a) - hi;
  }
  return offset;
}

Vec2 ScrollView::normalizedPosition() const {
  if (!content) return {};
  const Bounds view = ViewBounds();
  const Bounds c = ContentBounds();
  Vec2 out;
  for (int a = 0; a < 2; ++a) {
    const float hidden = Axis(c.Size(), a) - Axis(view.Size(), a);
    // Nothing is hidden, so there is no ratio to take and the axis reports one end or the other.
    if (hidden <= 0)
      Axis(out, a) = Axis(view.min, a) > Axis(c.min, a) ? 1.0f : 0.0f;
    else
      Axis(out, a) = (Axis(view.min, a) - Axis(c.min, a)) / hidden;
  }
  return out;
}

// The inverse of normalizedPosition: with 500 units hidden, 0.5 wants the content's min 250 below
// the view's, and the anchored position moves by the difference. The value is not clamped, and
// SetContentPosition drops the change on an axis that does not scroll.
void ScrollView::SetAxis(int axis, float value) {
  if (!content) return;
  const Bounds view = ViewBounds();
  const Bounds c = ContentBounds();
  const float hidden = Axis(c.Size(), axis) - Axis(view.Size(), axis);
  const float wantedMin = Axis(view.min, axis) - value * hidden;
  const float delta = wantedMin - Axis(c.min, axis);
  if (std::fabs(delta) < 0.01f) return;
  Vec2 position = content->AnchoredPosition();
  Axis(position, axis) += delta;
  SetContentPosition(position);
}

// Sets both axes before the one report, so listeners do not see a half-applied position.
void ScrollView::SetNormalizedPosition(Vec2 position) {
  SetAxis(0, position.x);
  SetAxis(1, position.y);
  ReportIfMoved();
}

void ScrollView::SetHorizontalNormalizedPosition(float x) {
  SetAxis(0, x);
  ReportIfMoved();
}

void ScrollView::SetVerticalNormalizedPosition(float y) {
  SetAxis(1, y);
  ReportIfMoved();
}

void ScrollView::ScrollToShow(const View& item) {
  Affine rootToView;
  if (!content || !Viewport().ToRoot().Invert(rootToView)) return;
  const Affine m = rootToView * item.ToRoot();
  const Vec2 a = m.Apply(item.RectMin());
  const Vec2 b = m.Apply(item.RectMax());
  const Bounds view = ViewBounds();
  Vec2 delta;
  const bool axes[2] = {horizontal, vertical};
  for (int i = 0; i < 2; ++i) {
    if (!axes[i]) continue;
    const float lo = std::min(Axis(a, i), Axis(b, i));
    const float hi = std::max(Axis(a, i), Axis(b, i));
    // An item larger than the viewport with both ends outside is aligned by its low end, as this
    // test comes first.
    if (lo < Axis(view.min, i))
      Axis(delta, i) = Axis(view.min, i) - lo;
    else if (hi > Axis(view.max, i))
      Axis(delta, i) = Axis(view.max, i) - hi;
  }
  if (delta == Vec2{}) return;
  StopMovement();
  // `delta` alone could pull the content past its end for an item near the edge; OffsetFor takes
  // back the excess.
  SetContentPosition(content->AnchoredPosition() + delta + OffsetFor(delta));
  ReportIfMoved();
}

// Starts at the parent, so a view that itself carries a ScrollView gets the one around it.
ScrollView* ScrollView::Around(const View& v) {
  for (const View* at = v.Parent(); at; at = at->Parent())
    if (ScrollView* s = at->GetComponent<ScrollView>()) return s;
  return nullptr;
}

// Needs `content`; callers check it first. A switched-off axis keeps its present coordinate.
void ScrollView::SetContentPosition(Vec2 position) {
  if (!horizontal) position.x = content->AnchoredPosition().x;
  if (!vertical) position.y = content->AnchoredPosition().y;
  content->SetAnchoredPosition(position);
}

Vec2 ScrollView::PointerInViewport() const {
  Vec2 local;
  if (scene_) scene_->ScreenToLocal(Viewport(), scene_->Pointer().position, local);
  return local;
}

bool ScrollView::Covers(const View* hit) const {
  return Inside(hit, Viewport()) || (scrollArea && Inside(hit, *scrollArea));
}

// Only arms the gesture; Update decides whether it becomes a drag. Clearing the speed lets a press
// catch gliding content.
void ScrollView::OnPointerPress(View* hit) {
  if (!IsActive() || !content || !scene_ || !Covers(hit)) return;
  pressing_ = true;
  dragging_ = false;
  pressPx_ = scene_->Pointer().position;
  velocity_ = {};
}

void ScrollView::OnWheel(View* hit, Vec2 notches) {
  if (!IsActive() || !content || !Covers(hit)) return;
  Vec2 delta;
  // Turning up moves the content down, which brings its top into view.
  if (vertical) delta.y = -notches.y * wheelStep;
  // With only the horizontal axis on, the ordinary wheel drives it: one notch up moves the content
  // right by wheelStep, towards its left end.
  if (horizontal) delta.x = (vertical ? -notches.x : notches.y) * wheelStep;
  Vec2 position = content->AnchoredPosition() + delta;
  // The wheel stops at the ends rather than stretching them.
  if (movement != Movement::Unrestricted) position += OffsetFor(position - content->AnchoredPosition());
  velocity_ = {};
  SetContentPosition(position);
  ReportIfMoved();
}

void ScrollView::Update() {
  if (!content) return;
  const float dt = Clock::UnscaledDeltaTime();
  if (pressing_ && scene_) {
    const PointerState& p = scene_->Pointer();
    // The release is polled here, and the glide below starts in the same frame.
    if (!p.held) {
      pressing_ = dragging_ = false;
    } else {
      if (!dragging_ && (p.position - pressPx_).Magnitude() >= kDragThresholdPx) {
        dragging_ = true;
        scene_->CancelPointerPress();
        // The drag starts from here rather than from the press, so the content does not jump by
        // the threshold distance.
        pointerStart_ = PointerInViewport();
        contentStart_ = content->AnchoredPosition();
      }
      if (dragging_) {
        // Measured from the drag's start each frame, so the elastic give does not build up from
        // one frame to the next.
        Vec2 position = contentStart_ + (PointerInViewport() - pointerStart_);
        const Vec2 offset = OffsetFor(position - content->AnchoredPosition());
        position += offset;
        if (movement == Movement::Elastic) {
          const Vec2 size = ViewBounds().Size();
          // `position` is now at the end, and `offset` points back from the overshoot. Subtracting
          // its damped size lets the content go past again, only less: 52 units instead of 100 in
          // a 1000 unit view.
          for (int a = 0; a < 2; ++a)
            if (Axis(offset, a) != 0) Axis(position, a) -= RubberDelta(Axis(offset, a), Axis(size, a));
        }
        SetContentPosition(position);
      }
    }
  }

  if (!dragging_ && dt > 0) {
    const Vec2 offset = OffsetFor({});
    Vec2 position = content->AnchoredPosition();
    for (int a = 0; a < 2; ++a) {
      float& v = Axis(velocity_, a);
      float& p = Axis(position, a);
      if (movement == Movement::Elastic && Axis(offset, a) != 0) {
        // The last tenth of a unit is no visible motion: land on the end.
        if (std::fabs(Axis(offset, a)) < kSnapDistance) {
          p += Axis(offset, a);
          v = 0;
          continue;
        }
        // SmoothDamp takes vectors, so this axis travels in x; `speed` carries its velocity on to
        // the next frame.
        Vec2 speed{v, 0};
        p = SmoothDamp({p, 0}, {p + Axis(offset, a), 0}, speed, elasticity, std::numeric_limits<float>::infinity(), dt)
                .x;
        v = speed.x;
      } else if (inertia) {
        // The power of dt makes the slowdown independent of the frame rate: at 0.135, 1000 units
        // per second become 135 after one second. Below 1 the glide ends, since decay alone would
        // not reach zero.
        v *= std::pow(decelerationRate, dt);
        if (std::fabs(v) < 1) v = 0;
        p += v * dt;
      } else {
        v = 0;
      }
    }
    if (movement == Movement::Clamped) position += OffsetFor(position - content->AnchoredPosition());
    SetContentPosition(position);
  }

  // Must run before ReportIfMoved overwrites lastPosition_. Blending evens out jerky frames: at 60
  // per second a sixth of the difference is taken, and from 0.1 s upwards all of it.
  if (dragging_ && inertia && dt > 0) {
    const Vec2 now = (content->AnchoredPosition() - lastPosition_) / dt;
    const float k = std::min(1.0f, dt * 10);
    velocity_ = velocity_ + (now - velocity_) * k;
  }
  ReportIfMoved();
}

// Comparing the bounds as well reports a resized view or content. The first call always reports.
void ScrollView::ReportIfMoved() {
  if (!content) return;
  const Bounds view = ViewBounds();
  const Bounds c = ContentBounds();
  const bool moved =
      !reported_ || !(view == lastView_) || !(c == lastContent_) || !(content->AnchoredPosition() == lastPosition_);
  // Stored before the callback, so a listener that sets the position is compared with this state
  // and not the previous one.
  lastView_ = view;
  lastContent_ = c;
  lastPosition_ = content->AnchoredPosition();
  reported_ = true;
  if (moved) onValueChanged.Invoke(normalizedPosition());
}

}  // namespace qm
