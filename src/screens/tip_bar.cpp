#include "screens/tip_bar.h"

#include <chrono>
#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/view.h"
#include "monetize/base.h"
#include "screens/score_clock.h"
#include "screens/utils.h"
#include "state/game_user.h"

namespace qm {
namespace {

void SetShown(View* v, bool shown) {
  if (v) v->SetActive(shown);
}

void SetShown(const Image* image, bool shown) {
  if (image) image->view().SetActive(shown);
}

// The tip counts on the buttons.
void UpdateCount() {
  if (Base::_instance) Base::_instance->UpdateCount();
}

}  // namespace

void TipBar::ShowButtons(bool tips) const {
  SetShown(views_.tipImg, false);
  SetShown(views_.lightGo, tips);
  SetShown(views_.removeGo, tips);
  SetShown(views_.undoGo, tips);
  SetShown(views_.cancelGo, !tips);
}

void TipBar::ShowTips(bool canUndo) const {
  ShowButtons(true);
  ShowUndoPicture(canUndo);
  UpdateCount();
}

void TipBar::ShowCancel() const {
  ShowButtons(false);
  UpdateCount();
}

void TipBar::ShowUndoPicture(bool canUndo) const {
  if (views_.undoImg) (canUndo ? views_.undoEnable : views_.undoDisable).ApplyTo(*views_.undoImg);
}

void TipBar::Step(float seconds, bool canUndo) {
  CheckVideo(seconds);
  if (!ShowCooldown()) ShowIndicator(seconds);
  ShowUndoPicture(canUndo);
}

void TipBar::CheckVideo(float seconds) {
  videoCheckTime += seconds;
  if (videoCheckTime >= kVideoCheckSeconds && !isVideoCache) {
    videoCheckTime = 0;
    if (Base::_instance && Base::_instance->IsRewardReady()) isVideoCache = true;
  }
  if (!isVideoCache) Behaviour::WakeWithin(kVideoCheckSeconds - videoCheckTime);
}

bool TipBar::ShowCooldown() const {
  const GameUser* user = GameUser::instance;
  const int64_t deadline = user ? user->lastTipTimeCount : 0;
  const int64_t now = utils::CurrentSeconds();
  if (deadline == 0 || deadline < now) return false;
  if (views_.labTipCount) views_.labTipCount->SetText(ScoreClock::TimeText(deadline - now));
  // The countdown follows the wall clock: it changes at its next whole second.
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count() %
      1000;
  Behaviour::WakeWithin(static_cast<float>(1000 - ms) / 1000.0f, true);
  SetShown(views_.tipStatus0, false);
  SetShown(views_.tipStatus1, false);
  return true;
}

void TipBar::ShowIndicator(float seconds) {
  if (isVideoCache) {
    emptyTouchTime += seconds;
    if (emptyTouchTime < kAttentionSeconds) Behaviour::WakeWithin(kAttentionSeconds - emptyTouchTime);
  }
  if (views_.labTipCount) views_.labTipCount->SetText("");
  SetShown(views_.tipStatus0, emptyTouchTime < kAttentionSeconds);
  SetShown(views_.tipStatus1, emptyTouchTime >= kAttentionSeconds);
}

}  // namespace qm
