#pragma once

#include "engine/ui/component.h"

namespace qm {

class View;

// The base of the pop-ups: `popupChild` grows past full size and settles when the pop-up is
// shown, and shrinks to half size before it is hidden by ClosePopup. `popupChild` is a view of the
// pop-up's own tree.
class PopupController : public Component {
 public:
  static constexpr float kStepSeconds = 0.2f;
  static constexpr float kOvershoot = 1.1f;
  static constexpr float kHiddenScale = 0.5f;

  View* popupChild = nullptr;

  // Animates the pop-up away, then hides it.
  void ClosePopup();

  void OnEnable() override;
  void OnDisable() override;

 private:
  void ScaleTo(float scale, void (PopupController::*then)());
  void Settle();
  void ShrinkAway();
  void Hide();
};

}  // namespace qm
