/*
 * Passes the shop controller's requests on to the screens, looking each one up at the moment of
 * the call. A missing deposit screen is logged as an error; for the other two requests a missing
 * manager or screen is simply passed over.
 */
#include "app/shop_screens.h"

#include "engine/core/log.h"
#include "engine/ui/view.h"
#include "payment/deposit_info_ui.h"
#include "screens/game_panel.h"
#include "screens/menu_panel.h"
#include "screens/reward_popup.h"
#include "screens/ui_manager.h"

namespace qm {

ShopScreens::ShopScreens() { PurchaserLink::Link(this); }

void ShopScreens::ShowDeposit(const Commodity& commodity) {
  if (!DepositInfoUI::Instance) {
    Log::Error("shop: there is no deposit screen");
    return;
  }
  DepositInfoUI::Instance->Show(commodity);
}

void ShopScreens::HideShop() {
  const UIManager* manager = UIManager::selfInstance;
  if (!manager) return;
  // The two screens are checked independently: one that is missing does not keep the other's shop
  // open.
  if (manager->menuPanel && manager->menuPanel->iapPanel) manager->menuPanel->iapPanel->SetActive(false);
  if (manager->gamePanel) manager->gamePanel->CloseShop();
}

void ShopScreens::ShowRewardPopup() {
  const UIManager* manager = UIManager::selfInstance;
  if (manager && manager->rewardPopup) manager->rewardPopup->view().SetActive(true);
}

}  // namespace qm
