#include "engine/ui/key_navigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ui/back_key_target.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/key_shortcut.h"
#include "engine/ui/key_target.h"
#include "engine/ui/scene.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/tab_order.h"
#include "engine/ui/view.h"

namespace qm {
namespace {

// The six board directions: the diagonals lie 30 degrees off the horizontal.
constexpr float kDiagonalX = 0.8660254f;
constexpr float kDiagonalY = 0.5f;

struct Box {
  Vec2 min;
  Vec2 max;
  [[nodiscard]] Vec2 Centre() const { return (min + max) * 0.5f; }
};

// A view's rect in root space (axis-aligned around its corners).
Box RootBox(const View& v) {
  const Affine toRoot = v.ToRoot();
  const Vec2 a = toRoot.Apply(v.RectMin());
  const Vec2 b = toRoot.Apply(v.RectMax());
  return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

bool Focusable(const View& v) {
  if (const Button* b = v.GetComponent<Button>()) return b->IsActive() && b->interactable;
  if (const InputField* f = v.GetComponent<InputField>()) return f->IsActive() && f->interactable();
  return false;
}

void Collect(View& v, std::vector<View*>& out) {
  if (!v.ActiveInHierarchy()) return;
  if (Focusable(v)) out.push_back(&v);
  for (const auto& c : v.Children()) Collect(*c, out);
}

bool Within(const View* hit, const View& v) {
  for (const View* at = hit; at; at = at->Parent())
    if (at == &v) return true;
  return false;
}

}  // namespace

void KeyNavigator::SetRing(View* ring) {
  if (ring_) ring_->SetActive(false);
  ring_ = ring;
  PlaceRing();
}

void KeyNavigator::AddTarget(KeyTarget* target) {
  if (std::find(targets_.begin(), targets_.end(), target) == targets_.end()) targets_.push_back(target);
}

void KeyNavigator::RemoveTarget(KeyTarget* target) { std::erase(targets_, target); }

std::optional<Vec2> KeyNavigator::Direction(Key key) {
  switch (key) {
    case Key::Up:
    case Key::W: return Vec2{0, 1};
    case Key::Down:
    case Key::S: return Vec2{0, -1};
    case Key::Q: return Vec2{-kDiagonalX, kDiagonalY};
    case Key::E: return Vec2{kDiagonalX, kDiagonalY};
    case Key::A: return Vec2{-kDiagonalX, -kDiagonalY};
    case Key::D: return Vec2{kDiagonalX, -kDiagonalY};
    case Key::Left: return Vec2{-1, 0};
    case Key::Right: return Vec2{1, 0};
    default: return std::nullopt;
  }
}

std::optional<Vec2> KeyNavigator::Direction(PadButton button) {
  switch (button) {
    case PadButton::Up: return Vec2{0, 1};
    case PadButton::Down: return Vec2{0, -1};
    case PadButton::Left: return Vec2{-1, 0};
    case PadButton::Right: return Vec2{1, 0};
    default: return std::nullopt;
  }
}

bool KeyNavigator::IsControl(const View* v) const {
  if (!v) return false;
  const std::vector<View*> controls = Controls();
  return std::find(controls.begin(), controls.end(), v) != controls.end();
}

View* KeyNavigator::Focused() const { return IsControl(focused_) ? focused_ : nullptr; }

std::vector<View*> KeyNavigator::Controls() const {
  std::vector<View*> all;
  // Inside the topmost layer (a pop-up, a payment screen) only: never a banner or a panel under it.
  const BackKeyTarget* layer = BackKeyTarget::Topmost(scene_.Root());
  Collect(layer ? layer->view() : const_cast<View&>(scene_.Root()), all);
  struct Entry {
    View* view;
    Box box;
  };
  std::vector<Entry> reachable;
  for (View* v : all) {
    const Box box = RootBox(*v);
    // Only what a pointer could press there: a pop-up's shade hides the panel underneath. A
    // control scrolled out of its list counts when the list itself could be pressed: the
    // focus scrolls it in.
    bool open = Within(scene_.HitTest(scene_.RootToScreen(box.Centre())), *v);
    if (const ScrollView* list = ScrollView::Around(*v); !open && list) {
      // Between the items a press falls through to the card the list lies on.
      const View* hit = scene_.HitTest(scene_.RootToScreen(RootBox(list->Viewport()).Centre()));
      open = Within(hit, list->view()) || (hit && Within(&list->view(), *hit));
    }
    if (!open) continue;
    // A control scrolled out of its list takes its turn at the list's edge, so the order does
    // not change as the list scrolls.
    Box key = box;
    if (const ScrollView* list = ScrollView::Around(*v)) {
      const Box view = RootBox(list->Viewport());
      const Vec2 c = box.Centre();
      const Vec2 shift = Vec2{std::clamp(c.x, view.min.x, view.max.x), std::clamp(c.y, view.min.y, view.max.y)} - c;
      key = {box.min + shift, box.max + shift};
    }
    reachable.push_back({v, key});
  }
  // Reading order: top to bottom by centre; a control whose centre lies within the first of a
  // row's height band joins that row; each row left to right.
  std::stable_sort(reachable.begin(), reachable.end(),
                   [](const Entry& a, const Entry& b) { return a.box.Centre().y > b.box.Centre().y; });
  std::vector<View*> ordered;
  for (size_t start = 0; start < reachable.size();) {
    const Box& first = reachable[start].box;
    size_t end = start + 1;
    while (end < reachable.size() && reachable[end].box.Centre().y >= first.min.y) ++end;
    std::stable_sort(reachable.begin() + static_cast<std::ptrdiff_t>(start),
                     reachable.begin() + static_cast<std::ptrdiff_t>(end),
                     [](const Entry& a, const Entry& b) { return a.box.Centre().x < b.box.Centre().x; });
    for (size_t i = start; i < end; ++i) ordered.push_back(reachable[i].view);
    start = end;
  }
  // A layer's own order first, then the rest as read.
  const auto place = [](const View* v) {
    const TabOrder* order = v->GetComponent<TabOrder>();
    return order ? order->index : std::numeric_limits<int>::max();
  };
  std::stable_sort(ordered.begin(), ordered.end(),
                   [&place](const View* a, const View* b) { return place(a) < place(b); });
  return ordered;
}

KeyTarget* KeyNavigator::ActiveTarget() const {
  for (KeyTarget* t : targets_)
    if (t->TakesKeys()) return t;
  return nullptr;
}

void KeyNavigator::OnKey(Key key) {
  switch (key) {
    case Key::Tab: Move(1); return;
    case Key::BackTab: Move(-1); return;
    case Key::Enter:
    case Key::Space: Press(); return;
    default: break;
  }
  if (Shortcut(key, std::nullopt)) return;
  // Left and Right always steer; the letters only steer a key target.
  const std::optional<Vec2> direction = Direction(key);
  if (!direction) return;
  const bool arrow = key == Key::Up || key == Key::Down || key == Key::Left || key == Key::Right;
  if (arrow || ActiveTarget()) Steer(*direction);
}

void KeyNavigator::OnPad(PadButton button) {
  if (button == PadButton::A) {
    Press();
    return;
  }
  if (const std::optional<Vec2> direction = Direction(button)) {
    Steer(*direction);
    return;
  }
  Shortcut(std::nullopt, button);
}

void KeyNavigator::OnPadDirection(Vec2 direction) { Steer(direction); }

bool KeyNavigator::ClaimBack() {
  KeyTarget* target = ActiveTarget();
  return target && target->OnBack();
}

void KeyNavigator::Steer(Vec2 direction) {
  if (KeyTarget* target = ActiveTarget()) {
    Drop();
    target->OnMove(direction);
    return;
  }
  // Through the controls in reading order: down and right go forward.
  Move(direction.y < -0.5f || direction.x > 0.5f ? 1 : -1);
}

void KeyNavigator::Press() {
  View* v = Focused();
  if (v) {
    if (Button* b = v->GetComponent<Button>()) b->Click();
    if (InputField* field = v->GetComponent<InputField>()) field->ActivateInputField();
    return;
  }
  if (KeyTarget* target = ActiveTarget()) {
    target->OnPress();
    return;
  }
  // Nothing under the ring yet: the first press shows where it is.
  Move(1);
}

bool KeyNavigator::Shortcut(std::optional<Key> key, std::optional<PadButton> pad) {
  for (View* v : Controls()) {
    const KeyShortcut* s = v->GetComponent<KeyShortcut>();
    Button* b = v->GetComponent<Button>();
    if (!s || !b) continue;
    const bool hit = (key && std::find(s->keys.begin(), s->keys.end(), *key) != s->keys.end()) ||
                     (pad && std::find(s->pads.begin(), s->pads.end(), *pad) != s->pads.end());
    if (!hit) continue;
    b->Click();
    return true;
  }
  return false;
}

void KeyNavigator::Move(int step) {
  const std::vector<View*> controls = Controls();
  if (controls.empty()) {
    Drop();
    return;
  }
  // A field the pointer put the caret in counts as focused: Tab goes on from there.
  View* from = focused_;
  if (const void* editing = scene_.KeyboardFocus())
    for (View* v : controls)
      if (static_cast<const void*>(v->GetComponent<InputField>()) == editing) from = v;
  const auto at = std::find(controls.begin(), controls.end(), from);
  const auto n = static_cast<std::ptrdiff_t>(controls.size());
  std::ptrdiff_t i = 0;
  if (at == controls.end())
    i = step > 0 ? 0 : n - 1;
  else
    i = ((at - controls.begin()) + step % n + n) % n;
  Focus(controls[static_cast<size_t>(i)]);
}

void KeyNavigator::Focus(View* v) {
  focused_ = v;
  if (ScrollView* list = ScrollView::Around(*v)) list->ScrollToShow(*v);
  if (InputField* field = v->GetComponent<InputField>())
    field->ActivateInputField();
  else
    scene_.SetKeyboardFocus(nullptr);
  PlaceRing();
}

void KeyNavigator::Drop() {
  if (!focused_) return;
  focused_ = nullptr;
  PlaceRing();
}

void KeyNavigator::Update() {
  if (!focused_) return;
  // The control went away (its panel closed, a pop-up covered it) or the pointer took over.
  if (!scene_.KeyNavigation() || !IsControl(focused_)) focused_ = nullptr;
  PlaceRing();
}

void KeyNavigator::PlaceRing() {
  if (!ring_) return;
  if (!focused_) {
    if (ring_->ActiveSelf()) ring_->SetActive(false);
    return;
  }
  Box box = RootBox(*focused_);
  // In the ring's parent's space (a layer over the whole canvas).
  if (const View* parent = ring_->Parent()) {
    if (!parent->RootToLocal(box.min, box.min) || !parent->RootToLocal(box.max, box.max)) return;
  }
  const Vec2 centre = box.Centre();
  const Vec2 size = box.max - box.min;
  ring_->SetAnchors({0.5f, 0.5f});
  ring_->SetPivot({0.5f, 0.5f});
  ring_->SetAnchoredPosition(centre);
  ring_->SetSizeDelta(size);
  // Drawn over everything, pop-ups included.
  ring_->SetAsLastSibling();
  if (!ring_->ActiveSelf()) ring_->SetActive(true);
}

}  // namespace qm
