/*
 * Fills the shop's labels when it is shown, redraws the stock as it changes and hands presses to
 * the Purchaser. Whether a shop server is configured decides how the packs look and whether a
 * purchase starts; the rewarded video does not depend on it.
 */
#include "screens/iapui.h"

#include "engine/core/log.h"
#include "engine/services/text_table.h"
#include "engine/ui/label.h"
#include "engine/ui/view.h"
#include "monetize/function_define.h"
#include "monetize/purchaser.h"
#include "payment/payment_notice.h"
#include "screens/sound/audio_system.h"
#include "screens/text/localization.h"
#include "screens/text/res.h"
#include "state/reward_scriptable_object.h"

namespace qm {
namespace {

void SetWord(Label* label, WordIDs id) {
  if (label) label->SetText(Localization::GetText(id));
}

// May return null after logging, so callers check the result and a press then does nothing more
// than click.
Purchaser* ShopController() {
  if (!Purchaser::instance) Log::Error("shop: the scene has no shop controller");
  return Purchaser::instance;
}

}  // namespace

bool IAPUI::ShopServerConfigured() { return FunctionDefine::HasShopServer(); }

void IAPUI::OnBuy(int32_t index) {
  AudioSystem::PlayOneShotEffect(Res::SFX_BTN);
  // No server to pay at: no payment screen either.
  if (!ShopServerConfigured()) {
    PaymentNotice::Tell(PaymentNotice::Kind::NoServer);
    return;
  }
  if (Purchaser* purchaser = ShopController()) purchaser->MakeBuyProduct(index);
}

void IAPUI::OnRewardAd() {
  AudioSystem::PlayOneShotEffect(Res::SFX_BTN);
  if (Purchaser* purchaser = ShopController()) purchaser->OnClickRewardAd();
}

void IAPUI::OnEnable() {
  SetWord(titlePanel, WordIDs::IAP_title);
  SetWord(removeads, WordIDs::IAP_removeads);
  SetWord(desRemove, WordIDs::IAP_des_remove);
  SetWord(desUndo, WordIDs::IAP_des_undo);
  SetWord(desHint, WordIDs::IAP_des_hint);
  SetWord(video, WordIDs::IAP_video);
  const bool open = ShopServerConfigured();
  for (const Pack& pack : packs) {
    if (pack.price) pack.price->SetText(open ? pack.priceText : Localization::Table().Text(kUnavailableKey));
    // Dimming is for the eye; OnBuy checks for the server itself.
    if (pack.button) pack.button->SetAlpha(open ? 1.0f : kUnavailableAlpha);
  }
  // No count equals -1, so the texts are rebuilt on showing, in the language now set.
  shownStock_ = {-1, -1, -1};
  ShowStock();
}

void IAPUI::Update() { ShowStock(); }

void IAPUI::ShowStock() {
  const RewardScriptableObject* tips = RewardScriptableObject::instance;
  if (!tips) return;
  // Must keep the order of the stock labels, since both are read with the same index.
  const std::array<int, 3> now = {tips->tipRemoveCount(), tips->tipLightCount(), tips->tipUndoCount()};
  for (size_t i = 0; i < now.size(); ++i) {
    if (!stock[i] || now[i] == shownStock_[i]) continue;
    std::string text = Localization::Table().Text(kStockKey);
    // With 5 in stock, "Left: {0}" becomes "Left: 5"; a text without the mark is shown unchanged.
    if (const size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, std::to_string(now[i]));
    stock[i]->SetText(std::move(text));
    shownStock_[i] = now[i];
  }
}

}  // namespace qm
