#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/life_token.h"
#include "engine/ui/component.h"
#include "net/game/commodity.h"

namespace qm {

class View;

// The shop controller: turns a pack button into a commodity and opens the deposit screen, grants
// the pack's tips when the charge hub reports the payment confirmed, grants one random tip for a
// rewarded video watched to its end, and asks the app store to restore purchases. One per scene,
// serving every shop view of it (so a purchase is granted once), reachable as `instance`. It
// opens, hides and shows the screens through PurchaserLink; nothing happens while none is linked.
class Purchaser : public Component {
 public:
  // One pack of the catalogue.
  struct ProductData {
    int32_t index = 0;  // also the commodity id sent to the servers
    double amount = 0;  // US dollars
    int32_t count = 0;  // tips granted
    std::string productType;
  };

  // Tip kinds: remove, hint and undo tips.
  static constexpr const char* kProductRemove = "product_1";
  static constexpr const char* kProductHint = "product_2";
  static constexpr const char* kProductUndo = "product_3";
  static constexpr float kToastSeconds = 3;

  static inline Purchaser* instance = nullptr;

  // The nine packs, built once.
  static const std::vector<ProductData>& productDataList();
  // The pack with this index; the first pack when there is none.
  static ProductData GetProductDataByIndex(int32_t index);
  // The toast text for a granted pack ("Successful purchase 20 Remove Tip!"); empty for an unknown kind.
  static std::string SuccessText(const ProductData& entry);
  // The receipt of a grant for `order` in the player's language: what was bought, for how much,
  // and the order number; SuccessText when the order or the text is missing.
  static std::string ReceiptText(const ProductData& entry, const std::string& order);

  bool initializationInProgress = false;
  View* RestoreButton = nullptr;

  void MakeBuyProduct(int32_t indexProduct);
  void OnChargeSuccess(const Commodity& commodity);
  void OnChargeFailed(const Commodity& commodity);
  void OnClickRewardAd();
  // The rewarded video ended; `s`: watched to its end.
  void completeMethod(bool s);
  void Restore();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // Lives as long as this object: late answers of the services see it expired.
  LifeToken life_;
  bool subscribed_ = false;
};

}  // namespace qm
