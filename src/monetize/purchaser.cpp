/*
 * Runs the shop from pack button to granted tips. A pack becomes a commodity for the deposit
 * screen; once paid, the charge hub raises its success event, and the pack is looked up again by
 * the commodity id and added to the tip stock. Rewarded videos take a shorter path: the end of the
 * video draws a tip, adds it and shows the pop-up. Both paths finish by refreshing the counters.
 * Start subscribes to the hub and OnDestroy must undo it, since the hub outlives this object.
 */
#include "monetize/purchaser.h"

#include <functional>
#include <string_view>
#include <utility>

#include "engine/services/ad_service.h"
#include "engine/services/app_store.h"
#include "engine/services/text_table.h"
#include "engine/ui/scene.h"
#include "engine/ui/toast.h"
#include "engine/ui/view.h"
#include "monetize/base.h"
#include "monetize/function_define.h"
#include "monetize/purchaser_link.h"
#include "net/util/debug_log.h"
#include "net/util/helper_funcs.h"
#include "net/util/random_center.h"
#include "state/reward_scriptable_object.h"

namespace qm {
namespace {

constexpr Color kToastGreen = Color::Rgb(46, 160, 90);

// The stock of one tip kind: how to add to it on the tip stock.
struct TipStock {
  const char* productType;
  const char* suffix;
  void (RewardScriptableObject::*add)(int);
};

// The order matters: completeMethod uses its random kind as an index here, and the same number
// goes to Base::randomRewardindex, where 0 is remove, 1 hint and 2 undo.
constexpr TipStock kStocks[] = {
    {Purchaser::kProductRemove, " Remove Tip!", &RewardScriptableObject::AddTipRemoveCount},
    {Purchaser::kProductHint, " Hint Tip!", &RewardScriptableObject::AddTipLightCount},
    {Purchaser::kProductUndo, " Undo Tip!", &RewardScriptableObject::AddTipUndoCount},
};

const TipStock* StockOf(const std::string& productType) {
  for (const TipStock& stock : kStocks) {
    if (productType == stock.productType) return &stock;
  }
  return nullptr;
}

void AddTips(const TipStock& stock, int count) {
  RewardScriptableObject* tips = RewardScriptableObject::instance;
  if (!tips) {
    DebugLog::LogError("shop: there is no tip stock to add to");
    return;
  }
  ((*tips).*stock.add)(count);
}

void UpdateCounters() {
  if (Base::_instance) Base::_instance->UpdateCount();
}

}  // namespace

// Each index must stay unique, because a lookup stops at the first match, and the list must not be
// empty, because an unknown index falls back to its front.
const std::vector<Purchaser::ProductData>& Purchaser::productDataList() {
  static const std::vector<ProductData> list = {
      {1, 5.0, 20, kProductRemove},     {2, 10.0, 20, kProductHint},    {3, 20.0, 20, kProductUndo},
      {4, 50.0, 200, kProductRemove},   {5, 100.0, 200, kProductHint},  {6, 200.0, 200, kProductUndo},
      {7, 500.0, 2000, kProductRemove}, {8, 500.0, 1000, kProductHint}, {9, 500.0, 500, kProductUndo},
  };
  return list;
}

Purchaser::ProductData Purchaser::GetProductDataByIndex(int32_t index) {
  for (const ProductData& entry : productDataList()) {
    if (entry.index == index) return entry;
  }
  return productDataList().front();
}

std::string Purchaser::SuccessText(const ProductData& entry) {
  const TipStock* stock = StockOf(entry.productType);
  return stock ? "Successful purchase " + std::to_string(entry.count) + stock->suffix : std::string();
}

std::string Purchaser::ReceiptText(const ProductData& entry, const std::string& order) {
  const std::string key = "Receipt_" + entry.productType;
  std::string text = TextTable::Translate(key);
  // A translation equal to its own key, such as "Receipt_product_1", counts as missing.
  if (order.empty() || text == key) return SuccessText(entry);
  const std::pair<std::string_view, std::string> fills[] = {
      {"{0}", "$" + HelperFuncs::AutoDoubleCash(entry.amount)}, {"{1}", std::to_string(entry.count)}, {"{2}", order}};
  // Replaces the first occurrence of each mark and skips marks the text lacks, so a translation
  // may order them freely or leave some out. For pack 1, {1} becomes 20.
  for (const auto& [mark, value] : fills)
    if (const size_t at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), value);
  return text;
}

void Purchaser::Awake() {
  if (!instance) instance = this;
  if (RestoreButton) RestoreButton->SetActive(false);
  AppStore* store = AppStore::Main();
  if (!store || store->IsInitialized() || initializationInProgress) return;
  // Set before the call, so that an answer arriving during Initialize itself can still clear it.
  initializationInProgress = true;
  const LifeToken::Watcher life = life_.Watch();
  store->Initialize([this, life](const AppStore::Answer& answer) {
    DebugLog::Log(std::string("app store: ") + AppStore::StatusName(answer.status) + " (" + answer.message + ")");
    // The answer may come after this object is gone; the watcher is checked before the member is
    // touched, while the log line above needs no object.
    if (life.Alive()) initializationInProgress = false;
  });
}

void Purchaser::Start() {
  FunctionDefine* hub = FunctionDefine::Instance;
  // Only the scene's shop controller grants: a second one would grant every purchase twice.
  if (!hub || instance != this) return;
  hub->chargeSuccessCallBackParams1.Add(this, &Purchaser::OnChargeSuccess);
  hub->chargeFailCallBackParams1.Add(this, &Purchaser::OnChargeFailed);
  subscribed_ = true;
}

void Purchaser::OnDestroy() {
  // The charge hub lives for the whole run; this object does not.
  if (subscribed_ && FunctionDefine::Instance) {
    // Undone only if Start subscribed; a second controller never did.
    FunctionDefine::Instance->chargeSuccessCallBackParams1.Remove(this, &Purchaser::OnChargeSuccess);
    FunctionDefine::Instance->chargeFailCallBackParams1.Remove(this, &Purchaser::OnChargeFailed);
  }
  subscribed_ = false;
  if (instance == this) instance = nullptr;
}

// Every field comes from the entry found, not from the argument, so id, price and count always
// agree: an unknown index 42 yields pack 1 with 20 tips for 5 dollars.
void Purchaser::MakeBuyProduct(int32_t indexProduct) {
  const ProductData entry = GetProductDataByIndex(indexProduct);
  Commodity commodity;
  commodity.id = entry.index;
  commodity.amount = entry.amount;
  commodity.extra_items = {{"2", static_cast<double>(entry.count)}};
  commodity.posision = entry.index;
  commodity.productId = entry.productType;
  PurchaserLink* screens = PurchaserLink::Linked();
  if (!screens) {
    DebugLog::LogError("shop: there is no deposit screen to pay with");
    return;
  }
  screens->ShowDeposit(commodity);
}

void Purchaser::OnChargeSuccess(const Commodity& commodity) {
  DebugLog::Log("OnChargeSuccess id = " + std::to_string(commodity.id));
  const ProductData entry = GetProductDataByIndex(commodity.id);
  if (const TipStock* stock = StockOf(entry.productType)) {
    // Tips are added before anything is shown, so a missing scene or missing screens costs only
    // the toast or the hiding of the shop, not the grant.
    AddTips(*stock, entry.count);
    if (Scene* scene = Scene::Main()) {
      // The hub holds the order number only while it raises this event, so it is copied here; an
      // empty one makes ReceiptText fall back to the plain success text.
      const std::string order = FunctionDefine::Instance ? FunctionDefine::Instance->grantingOrder : std::string();
      Toast::Ensure(*scene).Show(ReceiptText(entry, order), kToastSeconds, kToastGreen, Toast::Position::Bottom);
    }
    if (PurchaserLink* screens = PurchaserLink::Linked()) screens->HideShop();
  }
  UpdateCounters();
}

void Purchaser::OnChargeFailed(const Commodity& commodity) {
  DebugLog::Log("OnChargeFailed id = " + std::to_string(commodity.id));
}

void Purchaser::OnClickRewardAd() {
  AdService* ads = AdService::Main();
  if (!ads || !ads->IsRewardedVideoAvailable()) return;
  // The video can outlast the scene, so its callback reaches completeMethod only while this object
  // is alive.
  const LifeToken::Watcher life = life_.Watch();
  ads->ShowRewardedVideo([this, life](bool watched) {
    if (life.Alive()) completeMethod(watched);
  });
}

void Purchaser::completeMethod(bool s) {
  if (!s) {
    DebugLog::Log("NO REWARD");
    return;
  }
  if (PurchaserLink* screens = PurchaserLink::Linked()) screens->HideShop();
  RandomCenter& random = RandomCenter::Instance();
  // The upper bound is excluded: kind is 0, 1 or 2, and count is always 1. Kind 1, for example,
  // adds one hint tip.
  const int32_t kind = random.GetIntRange(0, 3);
  const int32_t count = random.GetIntRange(1, 2);
  if (Base::_instance) {
    // Stored before ShowRewardPopup, because the pop-up names the reward from these two fields.
    Base::_instance->randomRewardindex = kind;
    Base::_instance->randomRewardCount = count;
  }
  AddTips(kStocks[kind], count);
  if (PurchaserLink* screens = PurchaserLink::Linked()) screens->ShowRewardPopup();
  UpdateCounters();
}

void Purchaser::Restore() {
  AppStore* store = AppStore::Main();
  if (!store) {
    DebugLog::LogWarning("shop: there is no app store to restore purchases from");
    return;
  }
  // Both callbacks only log and capture nothing, so they need no life watcher.
  store->RestorePurchases(
      [](const AppStore::RestoredProduct& product) {
        DebugLog::Log((product.ok ? "Restore product success!: " : "Restore product failed: ") + product.message);
      },
      [](const AppStore::Answer&) { DebugLog::Log("Restore done"); });
}

}  // namespace qm
