#include "engine/ui/button.h"

#include "engine/ui/scene.h"
#include "engine/ui/view.h"

namespace qm {

void Button::SetPressed(bool pressed) {
  if (pressed_ == pressed) return;
  pressed_ = pressed;  // the renderer darkens a pressed button
  View::Invalidate();
}

void Button::Click() {
  if (!interactable || !IsActive()) return;
  onClick.Invoke();
}

}  // namespace qm

namespace qm {

void Button::OnDisable() {
  SetPressed(false);
  if (Scene* s = Scene::Main()) s->ForgetButton(this);
}

}  // namespace qm
