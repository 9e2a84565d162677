#pragma once

#include "engine/ui/component.h"

namespace qm {

class View;

// Turns its view continuously about the screen axis; negative speeds turn clockwise.
class ImageSpiner : public Component {
 public:
  // Degrees per second.
  float speed = -200;

  void Awake() override;
  void Update() override;

 private:
  View* rect_ = nullptr;
};

}  // namespace qm
