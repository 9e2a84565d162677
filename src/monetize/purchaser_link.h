#pragma once

#include "engine/core/link_slot.h"
#include "net/game/commodity.h"

namespace qm {

// What the shop controller needs of the screens above it: the deposit screen, the shop views and
// the reward pop-up. The app's implementation links itself when it comes to life.
class PurchaserLink : public LinkSlot<PurchaserLink> {
 public:
  virtual ~PurchaserLink() = default;

  // Opens the deposit screen for the pack.
  virtual void ShowDeposit(const Commodity& commodity) = 0;
  // Hides every shop view of the scene.
  virtual void HideShop() = 0;
  // Shows the pop-up naming the reward drawn last (Base::randomRewardindex / randomRewardCount).
  virtual void ShowRewardPopup() = 0;
};

}  // namespace qm
