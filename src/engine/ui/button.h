#pragma once

#include "engine/core/callback_list.h"
#include "engine/ui/component.h"

namespace qm {

// A pressable view: a press and release over its rect clicks it. Needs an Image with
// raycastTarget on the same view to be hit.
class Button : public Component {
 public:
  CallbackList<> onClick;
  bool interactable = true;

  void SetPressed(bool pressed);
  [[nodiscard]] bool pressed() const { return pressed_; }
  // Runs the click listeners (the pointer and the replay "press" action both come here).
  void Click();
  void OnDisable() override;

 private:
  bool pressed_ = false;
};

}  // namespace qm
