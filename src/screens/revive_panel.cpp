/*
 * Counts down in Update and leaves in one of two ways: OnClose goes on to the pass panel,
 * InvokeAdsCallback revives the game. isInVideo keeps them apart: while a video runs, the
 * countdown stands still and closing is refused. The video's completion clears the flag before
 * handing on its result, so after an unwatched video the count goes on from where it stopped.
 */
#include "screens/revive_panel.h"

#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/services/ad_service.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/view.h"
#include "screens/game_panel.h"
#include "screens/key_board_listener.h"
#include "screens/sound/audio_system.h"
#include "screens/text/res.h"
#include "screens/ui_manager.h"

namespace qm {

// Halves round away from zero: 9.5 shows 10, 9.4 shows 9, and 0.4 already shows 0 although time is
// left.
std::string RevivePanel::CountText(float seconds) { return std::to_string(std::lround(seconds)); }

void RevivePanel::OnEnable() {
  BasePanel::OnEnable();
  // The panel can be shown again, so the count and the video flag start afresh here.
  timCount = kCountSeconds;
  isInVideo = false;
  if (labCount) labCount->SetText(CountText(timCount));
  ShowVideoStatus(kVideoIdle);
  if (UIManager* ui = UIManager::selfInstance; ui && ui->kbl)
    ui->kbl->onBackKeyEvent.Add(this, &RevivePanel::OnBackKeyEvent);
}

void RevivePanel::OnDisable() {
  BasePanel::OnDisable();
  if (UIManager* ui = UIManager::selfInstance; ui && ui->kbl)
    ui->kbl->onBackKeyEvent.Remove(this, &RevivePanel::OnBackKeyEvent);
}

void RevivePanel::Update() {
  if (isInVideo) return;
  // Asks for another update without delay so that the count keeps moving; during a video the
  // return above skips this.
  WakeWithin(0);
  timCount -= Clock::DeltaTime();
  if (timCount < 0) {
    if (labCount) labCount->SetText("");
    OnClose(false);
    return;
  }
  if (labCount) labCount->SetText(CountText(timCount));
}

void RevivePanel::ShowVideoStatus(size_t status) {
  // A status past the end of the list leaves the picture as it was.
  if (imgVideo && status < spVideoStatus.size()) spVideoStatus[status].ApplyTo(*imgVideo);
}

void RevivePanel::OnClose(bool isHand) {
  if (isEnd || isInVideo) return;
  if (isHand) AudioSystem::PlayOneShotEffect(Res::SFX_BTN);
  NextFunction([this] {
    view().SetActive(false);
    if (UIManager* ui = UIManager::selfInstance; ui && ui->gamePanel) ui->gamePanel->ToPassPanel();
  });
}

void RevivePanel::InvokeAdsCallback(int32_t type, const std::string& msg) {
  // Type 0 passes with any text, type 1 just with "true"; an unwatched video arrives as 1 with
  // "false" and leaves the offer open.
  if (type != 0 && !(type == 1 && msg == "true")) return;
  NextFunction([this] {
    view().SetActive(false);
    if (UIManager* ui = UIManager::selfInstance; ui && ui->gamePanel) ui->gamePanel->GameRevive();
  });
}

void RevivePanel::OnVideo() {
  if (isEnd || isInVideo) return;
  AudioSystem::PlayOneShotEffect(Res::SFX_BTN);
  AdService* ads = AdService::Main();
  if (!ads) {
    Log::Error("revive: no advertising service for the video");
    return;
  }
  const LifeToken::Watcher life = life_.Watch();
  const bool shown = ads->ShowRewardedVideo([this, life](bool watched) {
    // The panel may be destroyed while the video plays, so the watcher is asked before any member
    // is touched through `this`.
    if (!life.Alive()) return;
    isInVideo = false;
    ShowVideoStatus(kVideoIdle);
    InvokeAdsCallback(1, watched ? "true" : "false");
  });
  // When no video was shown the flag stays clear, so the countdown runs on and the button can be
  // pressed again.
  if (!shown) return;
  isInVideo = true;
  ShowVideoStatus(kVideoPlaying);
}

}  // namespace qm
