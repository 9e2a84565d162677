#pragma once

#include <cstdint>
#include <functional>

#include "board/touch_base_type.h"
#include "engine/core/math.h"
#include "engine/ui/component.h"

namespace qm {

struct PointerState;
class Scene;

// The board's touch recogniser: reads the first pointer once per frame (driven by the board's
// step, not a frame hook of its own) and reports a begin, a move or an end of it, always with
// index 0 and the point in window pixels (depth 0).
//
// Mouse mode (the pointer came from a mouse): nothing is read while the pointer is over an
// interface element; a held button reports a begin in the frame it went down and a move in
// every later frame, and the end follows once it is let go. Touch mode (a finger): the finger's
// phase decides; a finger standing still reports nothing.
class TouchBase : public Component {
 public:
  using TouchCallback = std::function<void(int32_t index, TouchBaseType touchType, Vec3 touchPos)>;

  // The receiver; the board sets it when it is created. Empty: events go nowhere.
  TouchCallback onTouched;
  // A mouse press is in progress (mouse mode only).
  bool touchStarted = false;

  void InvokeUpdate(float timDelta);

 private:
  void ReadMouse(const Scene& scene, const PointerState& pointer);
  void ReadTouch(const PointerState& pointer);
  void Report(TouchBaseType touchType, Vec2 px);
};

}  // namespace qm
