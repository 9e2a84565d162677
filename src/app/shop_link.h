#pragma once

#include "engine/ui/component.h"
#include "monetize/purchaser_link.h"

namespace qm {

// The shop controller's way to the screens: the deposit screen, the shop views of the menu and
// of the game screen, and the reward pop-up, all found through the screen manager when needed.
// Sits beside the shop controller it serves.
class ShopLink final : public Component, public PurchaserLink {
 public:
  void ShowDeposit(const Commodity& commodity) override;
  void HideShop() override;
  void ShowRewardPopup() override;
};

}  // namespace qm
