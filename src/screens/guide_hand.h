#pragma once

#include "engine/core/math.h"
#include "engine/ui/component.h"

namespace qm {

class Image;
class View;

// The tutorial's pointing hand, on the view the board moves from dot to dot. Pressing draws the
// hand a little smaller and closer to its shadow and, while it holds still on a dot, lights a
// ring around that dot; lifted, it is full size with its shadow further off.
class GuideHand : public Component {
 public:
  // The drawing, its shadow (both rest at their built place when lifted) and the press ring.
  View* hand = nullptr;
  View* shadow = nullptr;
  Image* ring = nullptr;

  static constexpr float kPressedScale = 0.88f;
  // How far the lifted hand's shadow lies from where it falls when pressed, in layout units.
  static constexpr float kLift = 16;

  // How far the hand leans from upright, in degrees: it hangs to the side where no dot of the
  // chain lies, so that it never covers a number.
  static constexpr float kLeanAcross = 22;
  static constexpr float kLeanAlong = 56;

  // 0 lifted, 1 pressed.
  void Press(float press);
  // Leans the hand for a chain that runs mostly up and down (`upright`) or across.
  void LeanFor(bool upright);

 private:
  // The built pose, read at the first press.
  bool rested_ = false;
  float ringAlpha_ = 1;
  float handY_ = 0;
  float shadowY_ = 0;
  Vec2 last_;
};

}  // namespace qm
