#pragma once

#include "engine/ui/component.h"
#include "monetize/purchaser_link.h"

namespace qm {

// The screens the shop controller opens and hides: the deposit screen, the shop views of the
// menu and of the game screen, and the reward pop-up, all found through the screen manager when
// needed. Sits beside the shop controller it serves and links itself as its PurchaserLink.
class ShopScreens final : public Component, public PurchaserLink {
 public:
  ShopScreens();

  void ShowDeposit(const Commodity& commodity) override;
  void HideShop() override;
  void ShowRewardPopup() override;
};

}  // namespace qm
