#pragma once

#include "engine/core/math.h"
#include "engine/ui/component.h"

namespace qm {

// An element placed on the board (a dot or a line), driven by the board's frame step rather
// than by a frame hook of its own. Activation and deactivation are the behaviour hooks
// OnEnable and OnDisable, which do nothing here.
class Widget : public Component {
 public:
  // The element's cell coordinate (whole numbers).
  Vec2 mPos;

  // Takes the element off the board: destroyed when isRemove, otherwise back to its pool.
  virtual void Clear(bool /*isRemove*/) {}
  // The element's per-frame step with the scaled frame time.
  virtual void InvokeUpdate(float /*tim*/) {}
};

}  // namespace qm
