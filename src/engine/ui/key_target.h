#pragma once

#include "engine/core/math.h"

namespace qm {

// Something steered by keys and gamepads as a whole rather than control by control (the
// board's cursor). While it takes keys, direction keys and the press go to it first.
class KeyTarget {
 public:
  virtual ~KeyTarget() = default;
  // Whether it is in play now (shown, on top, accepting moves).
  [[nodiscard]] virtual bool TakesKeys() const = 0;
  // A direction key, the d-pad or the stick: a unit vector, x right, y up.
  virtual void OnMove(Vec2 direction) = 0;
  // Enter, Space or the pad's A.
  virtual void OnPress() = 0;
  // The back key, before the panels see it; true when it was taken.
  virtual bool OnBack() = 0;
};

}  // namespace qm
