#pragma once

#include "engine/core/behaviour.h"

namespace qm {

class View;

// A behaviour that sits on a view: images, labels, buttons and the game's own scripts.
class Component : public Behaviour {
 public:
  [[nodiscard]] View& view() const { return *view_; }
  void DestroyOwner() override;
  [[nodiscard]] bool OwnerActive() const override;

 private:
  friend class View;
  View* view_ = nullptr;
};

}  // namespace qm
