#include "screens/guide_hand.h"

#include <algorithm>

#include "engine/ui/image.h"
#include "engine/ui/view.h"

namespace qm {

void GuideHand::Press(float press) {
  if (!rested_) {
    rested_ = true;
    if (ring) ringAlpha_ = ring->color().a;
    if (hand) handY_ = hand->AnchoredPosition().y;
    if (shadow) shadowY_ = shadow->AnchoredPosition().y;
  }
  const float p = std::clamp(press, 0.0f, 1.0f);
  const float scale = 1 - (1 - kPressedScale) * p;
  // The hand comes down onto the dot; its shadow stays where it falls.
  if (hand) {
    hand->SetLocalScale({scale, scale, 1});
    hand->SetAnchoredPosition({hand->AnchoredPosition().x, handY_ + kLift * (1 - p)});
  }
  if (shadow) {
    shadow->SetLocalScale({scale, scale, 1});
    shadow->SetAnchoredPosition({shadow->AnchoredPosition().x, shadowY_ - kLift * (1 - p)});
  }
  // On its way between two dots the ring would run across their numbers.
  const Vec2 at = view().LocalPosition();
  const bool moving = at != last_;
  last_ = at;
  if (ring) {
    ring->SetColor(ring->color().WithAlpha(moving ? 0 : ringAlpha_ * p));
    const float grow = 1 + 0.25f * (1 - p);
    ring->view().SetLocalScale({grow, grow, 1});
  }
}

void GuideHand::LeanFor(bool upright) {
  const float lean = upright ? kLeanAlong : kLeanAcross;
  for (View* v : {hand, shadow})
    if (v) v->SetLocalEuler({0, 0, lean});
}

}  // namespace qm
