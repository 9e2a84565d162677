#include "screens/key_board_listener.h"

#include "engine/core/clock.h"
#include "engine/ui/back_key_target.h"
#include "engine/ui/scene.h"

namespace qm {

void KeyBoardListener::OnEnable() {
  scene_ = Scene::Main();
  if (scene_) scene_->onBackKey.Add(this, &KeyBoardListener::OnBackKey);
}

void KeyBoardListener::OnDisable() {
  if (scene_) scene_->onBackKey.Remove(this, &KeyBoardListener::OnBackKey);
  scene_ = nullptr;
}

void KeyBoardListener::OnBackKey() {
  // Two key presses within one frame are one back key.
  if (Clock::FrameCount() == handledFrame_) return;
  // What is on top takes it first: an ad, a pop-up, an open list, a shop, a payment screen.
  if (BackKeyTarget* top = scene_ ? BackKeyTarget::Topmost(scene_->Root()) : nullptr) {
    handledFrame_ = Clock::FrameCount();
    if (top->onBack) top->onBack();
    return;
  }
  if (onBackKeyEvent.Empty()) return;
  handledFrame_ = Clock::FrameCount();
  onBackKeyEvent.Invoke();
}

}  // namespace qm
