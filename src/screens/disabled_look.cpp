/*
 * Repaints the button's face and text when its interactable flag differs from the state last
 * painted, which Update checks.
 */
#include "screens/disabled_look.h"

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/view.h"

namespace qm {

void DisabledLook::Awake() { button_ = view().GetComponent<Button>(); }

void DisabledLook::OnEnable() {
  // -1 matches neither state, so showing the view repaints it.
  shown_ = -1;
  Apply();
}

void DisabledLook::Update() { Apply(); }

void DisabledLook::Apply() {
  if (!button_) return;
  const int on = button_->interactable ? 1 : 0;
  if (on == shown_) return;
  shown_ = on;
  if (face) face->SetColor(on ? faceOn : faceOff);
  if (text) text->SetColor(on ? textOn : textOff);
}

}  // namespace qm
