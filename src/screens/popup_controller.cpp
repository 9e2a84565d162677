#include "screens/popup_controller.h"

#include "engine/core/tween_runner.h"
#include "engine/ui/view.h"

namespace qm {
namespace {

// Compares addresses only: `target` may already be gone.
bool InTree(const View& v, const View* target) {
  if (&v == target) return true;
  for (const auto& child : v.Children())
    if (InTree(*child, target)) return true;
  return false;
}

}  // namespace

void PopupController::OnEnable() { ScaleTo(kOvershoot, &PopupController::Settle); }

void PopupController::OnDisable() {
  // A whole world going away takes the children before their parent's components.
  if (!popupChild || !InTree(view(), popupChild)) return;
  // A grow still under way must not undo the half size the next show starts from.
  if (TweenRunner* tweens = TweenRunner::Main()) tweens->StopAll(popupChild->Life());
  popupChild->SetLocalScale({kHiddenScale, kHiddenScale, kHiddenScale});
}

void PopupController::ClosePopup() { ScaleTo(kOvershoot, &PopupController::ShrinkAway); }

void PopupController::Settle() { ScaleTo(1, nullptr); }

void PopupController::ShrinkAway() { ScaleTo(kHiddenScale, &PopupController::Hide); }

void PopupController::Hide() { view().SetActive(false); }

void PopupController::ScaleTo(float scale, void (PopupController::*then)()) {
  TweenRunner* tweens = TweenRunner::Main();
  if (!popupChild || !tweens) return;
  View* child = popupChild;
  Tween& tween = tweens->Vector(child->Life(), child->LocalScale(), {scale, scale, scale}, kStepSeconds,
                                [child](Vec3 s) { child->SetLocalScale(s); });
  if (then) tween.OnComplete([this, then] { (this->*then)(); });
}

}  // namespace qm
