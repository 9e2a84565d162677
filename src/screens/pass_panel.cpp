#include "screens/pass_panel.h"

#include "engine/core/random.h"
#include "engine/services/preference_store.h"
#include "engine/ui/animator.h"
#include "engine/ui/label.h"
#include "engine/ui/view.h"
#include "screens/game_panel.h"
#include "screens/key_board_listener.h"
#include "screens/menu_panel.h"
#include "screens/number_format.h"
#include "screens/rate_panel.h"
#include "screens/setting_panel.h"
#include "screens/sound/audio_system.h"
#include "screens/text/localization.h"
#include "screens/text/res.h"
#include "screens/top_panel.h"
#include "screens/ui_manager.h"
#include "state/game_user.h"

namespace qm {
namespace {

constexpr const char* kPraiseDefault = "AWESOME!";

int64_t TargetScore() {
  const UIManager* ui = UIManager::selfInstance;
  return ui && ui->gamePanel ? ui->gamePanel->TargetScore() : 0;
}

void SetText(Label* label, std::string text) {
  if (label) label->SetText(std::move(text));
}

}  // namespace

int64_t PassPanel::GrowValue(int64_t record, int32_t i) {
  // The product wraps as a 64-bit integer would, instead of overflowing.
  const auto product = static_cast<int64_t>(static_cast<uint64_t>(record) * static_cast<uint64_t>(i));
  // The fraction is cut off: a record of 1000 shows 16 at step 1, 500 at step 30 and 1000 at step
  // 60.
  return static_cast<int64_t>(static_cast<double>(product) / static_cast<double>(kGrowSteps));
}

void PassPanel::OnEnable() {
  BasePanel::OnEnable();
  const int64_t target = TargetScore();
  UIManager* ui = UIManager::selfInstance;
  const BasePanel* pre = ui ? ui->prePanel : nullptr;
  GameUser* user = GameUser::instance;
  if (ui && pre && pre == ui->gamePanel && user) {
    const int64_t best = user->bestRecord;
    beatBest_ = target > best && target > 0;
    ShowNewBest(false);
    if (target > best) {
      // The lookup gives the English text; the player reads its translation.
      SetText(labTitle, Localization::GetText(Localization::getLocalString(
                            praises[static_cast<size_t>(Random::Range(0, 3))], kPraiseDefault)));
      user->bestRecord = target;
      if (labBest) labBest->view().SetActive(false);
    } else {
      SetText(labTitle, Localization::GetText(Localization::getLocalString(praises[3], kPraiseDefault)));
      SetText(labBest, Localization::GetText(Localization::getLocalString("txtBest", "Best")) + ":" +
                           NumberFormat::Grouped(best));
      if (labBest) labBest->view().SetActive(true);
    }
    isEnd = true;
    if (labTitle) labTitle->view().SetActive(false);
    user->ClearLastGameData();
    GameUser::Save();
    growRun_.Stop();
    growRun_ = StartRoutine(GrowTime());
  } else if (ui && pre && pre == ui->settingPanel) {
    isEnd = false;
    ShowTitle(false);
    ShowNewBest(beatBest_);
    SetText(labNow, NumberFormat::Grouped(target));
    AdOrRate();
  }
  if (ui && ui->topPanel) ui->topPanel->SwitchThemeBtn(true);
  if (ui && ui->kbl) ui->kbl->onBackKeyEvent.Add(this, &PassPanel::OnBackKeyEvent);
}

void PassPanel::OnDisable() {
  BasePanel::OnDisable();
  if (UIManager* ui = UIManager::selfInstance; ui && ui->kbl)
    ui->kbl->onBackKeyEvent.Remove(this, &PassPanel::OnBackKeyEvent);
}

Routine PassPanel::GrowTime() {
  AudioSystem::PlayOneShotEffect(Res::SFX_LEVEL_COMPLETE);
  SetText(labNow, "0");
  cacheRecord_ = TargetScore();
  co_await WaitSeconds(kGrowDelay);
  AudioSystem::PlayOneShotEffect(Res::SFX_SCORE);
  for (i_ = 0; i_ <= kGrowSteps; ++i_) {
    SetText(labNow, NumberFormat::Grouped(GrowValue(cacheRecord_, i_)));
    co_await EndOfFrame();
  }
  SetText(labNow, NumberFormat::Grouped(cacheRecord_));
  ShowTitle(true);
  ShowNewBest(beatBest_);
  if (beatBest_ && newBestAnim) newBestAnim->Play(kNewBestPop);
  co_await WaitSeconds(kTitleDelay);
  isEnd = false;
  AdOrRate();
}

void PassPanel::ShowTitle(bool animate) {
  if (labTitle) labTitle->view().SetActive(true);
  if (labTitleAnim) labTitleAnim->Play(animate ? kTitlePraise : kTitleIdle);
}

void PassPanel::ShowNewBest(bool shown) {
  if (newBest) newBest->SetActive(shown);
}

void PassPanel::AdOrRate() {
  PreferenceStore* store = PreferenceStore::Main();
  // Only a missing key is written, so a rating stored earlier stays.
  if (store && !store->HasKey(kRated)) store->SetInt(kRated, kRatedByResult);
}

void PassPanel::OnBackKeyEvent() {
  const UIManager* ui = UIManager::selfInstance;
  // While the rating pop-up is open the back key must not close the screen under it.
  const bool rating = ui && ui->ratePanel && ui->ratePanel->view().ActiveInHierarchy();
  if (!rating) OnClose();
}

void PassPanel::OnClose() {
  if (isEnd) return;
  AudioSystem::PlayOneShotEffect(Res::SFX_BTN);
  if (UIManager* ui = UIManager::selfInstance; ui && ui->menuPanel) NextPanel(*ui->menuPanel);
}

void PassPanel::OnGoOn() {
  if (isEnd) return;
  AudioSystem::PlayOneShotEffect(Res::SFX_BTN);
  if (UIManager* ui = UIManager::selfInstance; ui && ui->gamePanel) NextPanel(*ui->gamePanel);
}

void PassPanel::OnSetting() {
  if (isEnd) return;
  AudioSystem::PlayOneShotEffect(Res::SFX_BTN);
  if (UIManager* ui = UIManager::selfInstance; ui && ui->settingPanel) NextPanel(*ui->settingPanel);
}

void PassPanel::OnRate() {
  if (isEnd) return;
  AudioSystem::PlayOneShotEffect(Res::SFX_BTN);
  // Opened without NextPanel, so this screen stays up beneath.
  if (UIManager* ui = UIManager::selfInstance; ui && ui->ratePanel) ui->ratePanel->view().SetActive(true);
}

void PassPanel::OnShare() {
  if (!isEnd) AudioSystem::PlayOneShotEffect(Res::SFX_BTN);
}

void PassPanel::OnRank() {
  if (!isEnd) AudioSystem::PlayOneShotEffect(Res::SFX_BTN);
}

void PassPanel::OnMoreGame() {
  if (!isEnd) AudioSystem::PlayOneShotEffect(Res::SFX_BTN);
}

void PassPanel::OnRemoveAds() {
  if (!isEnd) AudioSystem::PlayOneShotEffect(Res::SFX_BTN);
}

}  // namespace qm
