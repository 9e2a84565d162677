#pragma once

#include <functional>
#include <utility>

#include "engine/ui/component.h"

namespace qm {

class View;

// A layer over the panels (an ad card, a pop-up, an open list, a shop, a payment screen) that
// the back key closes before anything beneath it hears the key: the topmost shown one takes it,
// and only without one do the panels' own back-key handlers run.
class BackKeyTarget : public Component {
 public:
  explicit BackKeyTarget(std::function<void()> back) : onBack(std::move(back)) {}

  // What the back key does to this layer (close it, or nothing while it must stay, as a wait).
  std::function<void()> onBack;

  // The shown target drawn last under `root` (children draw in order, after their parent), or
  // nullptr when none is shown.
  static BackKeyTarget* Topmost(const View& root);
};

}  // namespace qm
