#include "screens/iapui.h"

#include "engine/core/log.h"
#include "engine/ui/label.h"
#include "monetize/purchaser.h"
#include "screens/sound/audio_system.h"
#include "screens/text/localization.h"
#include "screens/text/res.h"

namespace qm {
namespace {

void SetWord(Label* label, WordIDs id) {
  if (label) label->SetText(Localization::GetText(id));
}

Purchaser* ShopController() {
  if (!Purchaser::instance) Log::Error("shop: the scene has no shop controller");
  return Purchaser::instance;
}

}  // namespace

void IAPUI::OnBuy(int32_t index) {
  AudioSystem::PlayOneShotEffect(Res::SFX_BTN);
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
}

}  // namespace qm
