#pragma once

#include "engine/ui/component.h"

namespace qm {

// Lets a view stretched over a canvas-sized parent reach the window's edges: the background (or
// a dimmer) also fills the margins that a fitted canvas leaves beside or above and below it.
class WindowFill : public Component {
 public:
  void OnEnable() override { Fit(); }
  void Update() override { Fit(); }

 private:
  void Fit();
};

}  // namespace qm
