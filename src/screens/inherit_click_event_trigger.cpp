/*
 * Turns the scene's press event and per-frame pointer state into press, release and click
 * callbacks for one view: a press under the view arms it, and Update waits for the release.
 */
#include "screens/inherit_click_event_trigger.h"

#include "engine/ui/scene.h"
#include "engine/ui/view.h"

namespace qm {
namespace {

bool IsUnder(const View* hit, const View& widget) {
  for (const View* v = hit; v; v = v->Parent())
    if (v == &widget) return true;
  return false;
}

}  // namespace

void InheritClickEventTrigger::OnEnable() {
  scene_ = Scene::Main();
  if (scene_) scene_->onPointerPress.Add(this, &InheritClickEventTrigger::OnPointerPress);
}

void InheritClickEventTrigger::OnDisable() {
  if (scene_) scene_->onPointerPress.Remove(this, &InheritClickEventTrigger::OnPointerPress);
  scene_ = nullptr;
  // A press cut short by disabling ends without onPointUp or onClick.
  pressed_ = false;
}

void InheritClickEventTrigger::OnPointerPress(View* hit) {
  if (!IsUnder(hit, view())) return;
  pressed_ = true;
  onPointDown.Invoke();
}

// The release is seen in the frame it happened (a tap presses and releases in one frame).
void InheritClickEventTrigger::Update() {
  if (!pressed_ || !scene_ || !scene_->Pointer().releasedThisFrame) return;
  pressed_ = false;
  // Hit-tested before onPointUp runs, so its handlers cannot change the outcome.
  const bool over = IsUnder(scene_->HitTest(scene_->Pointer().position), view());
  onPointUp.Invoke();
  if (over) onClick.Invoke();
}

}  // namespace qm
