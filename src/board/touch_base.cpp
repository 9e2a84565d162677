#include "board/touch_base.h"

#include "engine/ui/scene.h"

namespace qm {

void TouchBase::InvokeUpdate(float /*timDelta*/) {
  const Scene* scene = Scene::Main();
  if (!scene) return;
  const PointerState& pointer = scene->Pointer();
  if (pointer.isTouch) {
    // A finger took the pointer over: no mouse press is in progress any more.
    touchStarted = false;
    ReadTouch(pointer);
  } else {
    ReadMouse(*scene, pointer);
  }
}

void TouchBase::ReadMouse(const Scene& scene, const PointerState& pointer) {
  // Idle: nothing to report, and no hit test to pay for.
  if (!pointer.held && !pointer.pressedThisFrame && !touchStarted) return;
  if (scene.IsPointerOverUI()) return;
  if (pointer.held) {
    if (pointer.pressedThisFrame) {
      // Let go and pressed again within one frame: the earlier press ends first.
      if (pointer.releasedThisFrame && touchStarted) Report(TouchBaseType::TouchFinished, pointer.position);
      touchStarted = true;
      Report(TouchBaseType::TouchBegan, pointer.position);
    } else {
      touchStarted = true;
      Report(TouchBaseType::TouchMove, pointer.position);
    }
    return;
  }
  if (pointer.pressedThisFrame) {
    // Pressed and let go within one frame (a tap): it still begins before it ends.
    touchStarted = false;
    Report(TouchBaseType::TouchBegan, pointer.position);
    Report(TouchBaseType::TouchFinished, pointer.position);
    return;
  }
  touchStarted = false;
  Report(TouchBaseType::TouchFinished, pointer.position);
}

void TouchBase::ReadTouch(const PointerState& pointer) {
  if (pointer.pressedThisFrame) {
    // Lifted and put down again within one frame: the earlier touch ends first.
    if (pointer.releasedThisFrame && pointer.held) Report(TouchBaseType::TouchFinished, pointer.position);
    Report(TouchBaseType::TouchBegan, pointer.position);
    // Put down and lifted within one frame (a tap): it still begins before it ends.
    if (!pointer.held) Report(TouchBaseType::TouchFinished, pointer.position);
  } else if (pointer.releasedThisFrame) {
    Report(TouchBaseType::TouchFinished, pointer.position);
  } else if (pointer.held && pointer.movedThisFrame) {
    Report(TouchBaseType::TouchMove, pointer.position);
  }
}

void TouchBase::Report(TouchBaseType touchType, Vec2 px) {
  if (onTouched) onTouched(0, touchType, {px.x, px.y, 0});
}

}  // namespace qm
