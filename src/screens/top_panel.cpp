/*
 * Runs the bar's theme button, its idle icon animation and the rewarded-video button. Update first
 * refreshes which buttons respond, then alternates two timers: waiRotTim counts down to a spin and
 * rotTim runs it, with -1 meaning idle. OnTheme advances the theme and sets the flag in GameUser
 * that ends the spinning, while OnRandomReward shows a video whose result arrives in
 * completeMethod.
 */
#include "screens/top_panel.h"

#include <algorithm>
#include <ctime>
#include <memory>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/services/ad_service.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/view.h"
#include "monetize/base.h"
#include "screens/bkg_panel.h"
#include "screens/reward_popup.h"
#include "screens/sound/audio_system.h"
#include "screens/text/res.h"
#include "screens/ui_manager.h"
#include "state/game_user.h"
#include "state/reward_scriptable_object.h"

namespace qm {

bool TopPanel::IsChristmasDays(Date date) {
  // The span crosses the new year, hence two month tests joined by "or".
  return (date.month == 12 && date.day >= 22) || (date.month == 1 && date.day <= 3);
}

TopPanel::Date TopPanel::LocalToday() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_mon counts from 0, Date.month from 1.
  return {local.tm_mon + 1, local.tm_mday};
}

void TopPanel::SwitchThemeBtn(bool isShow) {
  if (themeParentAnim) themeParentAnim->SetInteger(kAnimState, isShow ? 0 : 1);
}

void TopPanel::OnEnable() {
  BasePanel::OnEnable();
  if (!GameUser::instance->forceTheme) waiRotTim = kFirstSpinWait;
}

bool TopPanel::Covered() const {
  return std::any_of(covers.begin(), covers.end(), [](const View* v) { return v && v->ActiveInHierarchy(); });
}

void TopPanel::UpdateInteractable() {
  const bool live = !Covered();
  for (Button* b : buttons) {
    // Only a real change invalidates the view, since this runs at each Update.
    if (!b || b->interactable == live) continue;
    b->interactable = live;
    View::Invalidate();
  }
}

void TopPanel::Update() {
  UpdateInteractable();
  const float dt = Clock::DeltaTime();
  if (waiRotTim > 0) {
    waiRotTim -= dt;
    if (waiRotTim <= 0) {
      waiRotTim = -1;
      // Tested again because the theme may have been changed during the wait.
      if (!GameUser::instance->forceTheme) rotTim = kSpinSeconds;
    }
    // waiRotTim is -1 once the wait is over; the clamp turns that into 0.
    WakeWithin(std::max(0.0f, waiRotTim));
    return;
  }
  if (rotTim <= 0) return;
  WakeWithin(0);
  rotTim -= dt;
  // Stays 0 on the last step, so the icon ends upright; with 0.25 seconds left it is 0.25 * 360 -
  // 360 = -270.
  float angle = 0;
  if (rotTim <= 0) {
    rotTim = -1;
    waiRotTim = Random::Range(kMinSpinWait, kMaxSpinWait);
  } else {
    // One clockwise turn, 0 to -360 degrees, in a second.
    angle = std::min(rotTim, kSpinSeconds) * 360 - 360;
  }
  if (themeIcon) {
    Vec3 euler = themeIcon->LocalEuler();
    euler.z = angle;
    themeIcon->SetLocalEuler(euler);
  }
}

void TopPanel::OnTheme() {
  // Covered is asked again here because `interactable` is refreshed only in Update, and a cover
  // may have appeared since.
  if (isEnd || Covered()) return;
  AudioSystem::PlayOneShotEffect(Res::SFX_BTN);
  GameUser& user = *GameUser::instance;
  BkgPanel* bkg = UIManager::selfInstance ? UIManager::selfInstance->bkgPanel : nullptr;
  if (!bkg) {
    Log::Error("top bar: no background panel to change the theme of");
    return;
  }
  // A record saved with more themes than there are now wraps too.
  user.nowTheme = user.nowTheme + 1 >= bkg->themeCount ? 0 : user.nowTheme + 1;
  bkg->SelectTheme(user.nowTheme);
  // The flag is only raised here, not lowered: a theme change after 3 January leaves it set.
  if (!user.forceChristmas && IsChristmasDays(today())) user.forceChristmas = true;
  user.forceTheme = true;
  GameUser::Save();
}

void TopPanel::OnRandomReward() {
  if (isEnd || Covered()) return;
  AudioSystem::PlayOneShotEffect(Res::SFX_BTN);
  AdService* ads = AdService::Main();
  const bool ready = ads && ads->IsRewardedVideoAvailable();
  Log::Info(std::string("top bar: random reward asked, rewarded video ") + (ready ? "ready" : "not ready"));
  if (!ready) return;
  // The video may end after this bar is gone (a scene change).
  ads->ShowRewardedVideo([this, life = life_.Watch()](bool watched) {
    if (life.Alive()) completeMethod(watched);
  });
}

void TopPanel::completeMethod(bool s) {
  if (!s) {
    Log::Info("NO REWARD");
    return;
  }
  const int32_t index = Random::Range(0, 3);
  const int32_t count = Random::Range(1, 2);
  Base* base = Base::_instance;
  if (base) {
    // Stored before the popup is activated, so code run by that activation sees this draw, not the
    // last.
    base->randomRewardindex = index;
    base->randomRewardCount = count;
  }
  if (RewardScriptableObject* stock = RewardScriptableObject::instance) {
    switch (index) {
      case 2: stock->AddTipUndoCount(count); break;
      case 1: stock->AddTipLightCount(count); break;
      default: stock->AddTipRemoveCount(count); break;
    }
  }
  if (RewardPopup* popup = UIManager::selfInstance ? UIManager::selfInstance->rewardPopup : nullptr)
    popup->view().SetActive(true);
  if (base) base->UpdateCount();
}

}  // namespace qm
