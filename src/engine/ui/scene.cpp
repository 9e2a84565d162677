/*
 * Turns pointer, key and pad events into clicks, callbacks and focus changes on one view tree.
 * Pointer positions go from pixels to root space, where the tree is searched front to back for the
 * view that was hit. Keys go to the listeners while something holds the keyboard focus, otherwise
 * to the navigator. The per-frame flags stay set until EndFrame, so it must come after the code
 * that reads them.
 */
#include "engine/ui/scene.h"

#include <algorithm>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"

namespace qm {

Scene::Scene() : root_(std::make_unique<View>("Canvas")) {
  main_ = this;
  root_->isRoot_ = true;
  root_->PropagateActive(true);
  SetScreenSize(540, 960);
}

Scene::~Scene() {
  // The views go first, while main_ and this scene's other members still exist for their teardown.
  root_.reset();
  if (main_ == this) main_ = nullptr;
}

void Scene::SetScreenSize(int widthPx, int heightPx) {
  if (widthPx < 1) widthPx = 1;
  if (heightPx < 1) heightPx = 1;
  screen_ = {static_cast<float>(widthPx), static_cast<float>(heightPx)};
  // The smaller ratio keeps the whole design area on screen: ratios of 2 and 1 give a scale of 1,
  // with spare room across.
  scale_ = std::min(screen_.x / kDesignWidth, screen_.y / kDesignHeight);
  root_->SetSizeDelta({kDesignWidth, kDesignHeight});
  View::Invalidate();
}

// Root space has its origin at the screen's centre and y up: on a 540 by 960 screen, pixel (270,
// 480) becomes (0, 0).
Vec2 Scene::ScreenToRoot(Vec2 px) const { return {(px.x - screen_.x / 2) / scale_, (screen_.y / 2 - px.y) / scale_}; }

Vec2 Scene::RootToScreen(Vec2 p) const { return RootToScreenTransform().Apply(p); }

Affine Scene::RootToScreenTransform() const { return {scale_, 0, 0, -scale_, screen_.x / 2, screen_.y / 2}; }

bool Scene::ScreenToLocal(const View& view, Vec2 px, Vec2& local) const {
  return view.RootToLocal(ScreenToRoot(px), local);
}

namespace {

View* HitTestTree(View& v, Vec2 rootPoint) {
  if (!v.ActiveInHierarchy()) return nullptr;
  // What a clipping view hides cannot be hit either.
  if (v.ClipChildren() && !v.Contains(rootPoint)) return nullptr;
  // Later siblings lie on top, so they are tried first, and a view's own image only after all its
  // children.
  for (size_t i = v.ChildCount(); i-- > 0;)
    if (View* hit = HitTestTree(*v.Child(i), rootPoint)) return hit;
  const Image* img = v.GetComponent<Image>();
  if (img && img->raycastTarget && img->IsActive() && v.Contains(rootPoint)) return &v;
  return nullptr;
}

}  // namespace

View* Scene::HitTest(Vec2 px) const { return HitTestTree(*root_, ScreenToRoot(px)); }

bool Scene::IsPointerOverUI() const { return HitTest(pointer_.position) != nullptr; }

// The nearest button at or above the hit view, so a press on an image inside a button counts for
// it.
Button* Scene::ButtonAt(View* hit) {
  for (View* v = hit; v; v = v->Parent())
    if (Button* b = v->GetComponent<Button>()) return b;
  return nullptr;
}

void Scene::SetKeyNavigation(bool on) {
  if (keyNavigation_ == on) return;
  keyNavigation_ = on;
  View::Invalidate();
}

void Scene::PointerDown(Vec2 px, bool touch) {
  ++inputSerial_;
  SetKeyNavigation(false);
  pointer_.held = true;
  pointer_.pressedThisFrame = true;
  pointer_.isTouch = touch;
  pointer_.position = px;
  View* hit = HitTest(px);
  Button* b = ButtonAt(hit);
  if (b && b->interactable && b->IsActive()) {
    pressedButton_ = b;
    b->SetPressed(true);
  }
  // Comes after pressedButton_ is set, so a listener can still call CancelPointerPress. A press on
  // nothing is reported too, as null.
  onPointerPress.Invoke(hit);
}

void Scene::CancelPointerPress() {
  Button* pressed = pressedButton_;
  pressedButton_ = nullptr;
  if (pressed) pressed->SetPressed(false);
}

void Scene::PointerWheel(Vec2 px, Vec2 notches) {
  SetKeyNavigation(false);
  onPointerWheel.Invoke(HitTest(px), notches);
}

void Scene::PointerMove(Vec2 px, bool touch) {
  // A repeated position is no movement and must not end key navigation.
  if (px == pointer_.position) return;
  SetKeyNavigation(false);
  pointer_.position = px;
  pointer_.isTouch = touch;
  pointer_.movedThisFrame = true;
}

void Scene::PointerUp(Vec2 px, bool touch) {
  pointer_.held = false;
  pointer_.releasedThisFrame = true;
  pointer_.isTouch = touch;
  pointer_.position = px;
  Button* pressed = pressedButton_;
  pressedButton_ = nullptr;
  if (!pressed) return;
  pressed->SetPressed(false);
  // Clicks only when released over the button that was pressed; dragging off it cancels the click.
  if (ButtonAt(HitTest(px)) == pressed) pressed->Click();
}

void Scene::BackKey() {
  SetKeyNavigation(true);
  // When a key target takes the key, backPressed_ stays false and onBackKey does not run.
  if (navigator_.ClaimBack()) return;
  backPressed_ = true;
  onBackKey.Invoke();
}

void Scene::TextInput(std::string_view utf8) {
  ++inputSerial_;
  onTextInput.Invoke(utf8);
}

void Scene::KeyInput(Key key) {
  ++inputSerial_;
  SetKeyNavigation(true);
  // A field being edited takes every key but the ones that leave it.
  if (keyboardFocus_ && key != Key::Tab && key != Key::BackTab) {
    onKeyInput.Invoke(key);
    return;
  }
  navigator_.OnKey(key);
}

void Scene::PadInput(PadButton button) {
  ++inputSerial_;
  SetKeyNavigation(true);
  if (button == PadButton::B || button == PadButton::Back) {
    BackKey();
    return;
  }
  navigator_.OnPad(button);
}

void Scene::PadDirection(Vec2 direction) {
  ++inputSerial_;
  SetKeyNavigation(true);
  navigator_.OnPadDirection(direction);
}

void Scene::SetKeyboardFocus(const void* holder) {
  if (holder == keyboardFocus_) return;
  // Stored before the listeners run, so they read the new holder, and setting the same one again
  // from a listener ends at the check above.
  keyboardFocus_ = holder;
  onKeyboardFocusChanged.Invoke(holder);
}

void Scene::SetFocus(bool hasFocus) {
  if (hasFocus_ == hasFocus) return;
  hasFocus_ = hasFocus;
  root_->BroadcastFocus(hasFocus);
}

void Scene::SetForeground(bool foreground) {
  if (foreground_ == foreground) return;
  foreground_ = foreground;
  root_->BroadcastPause(!foreground);
}

void Scene::SetWindowShown(bool shown) {
  // As a desktop orders it: the focus leaves before the window goes, and comes after it is back.
  if (shown) {
    SetForeground(true);
    SetFocus(true);
  } else {
    SetFocus(false);
    SetForeground(false);
  }
}

bool Scene::Press(std::string_view path) {
  View* v = root_->Find(path);
  if (!v || !v->ActiveInHierarchy()) return false;
  Button* b = v->GetComponent<Button>();
  if (!b) {
    // An input field takes the keyboard focus, as a pointer press on it would give it.
    InputField* field = v->GetComponent<InputField>();
    if (!field || !field->interactable() || !field->IsActive()) return false;
    field->ActivateInputField();
    // Activation can be refused, so the field's state is read back.
    return field->isFocused();
  }
  if (!b->interactable || !b->IsActive()) return false;
  // No hit test is made here, so a button covered by another view is clicked as well.
  b->Click();
  return true;
}

void Scene::EndFrame() {
  // held is left alone, as a press can last many frames until PointerUp.
  pointer_.pressedThisFrame = false;
  pointer_.releasedThisFrame = false;
  pointer_.movedThisFrame = false;
  backPressed_ = false;
}

}  // namespace qm
