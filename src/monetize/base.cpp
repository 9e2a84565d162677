/*
 * Keeps the game screen's tip counters in step with the tip stock. UpdateCount is called from
 * outside whenever stocks change, while a routine begun in Start resets the icon pictures for as
 * long as it runs. The first instance to wake holds the shared pointer.
 */
#include "monetize/base.h"

#include <string>

#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/view.h"
#include "state/reward_scriptable_object.h"

namespace qm {
namespace {

void HideIcon(Image* icon) {
  if (icon) icon->view().SetActive(false);
}

void ShowCount(Label* label, int count) {
  if (!label) return;
  label->view().SetActive(true);
  label->SetText(std::to_string(count));
}

}  // namespace

void Base::Awake() {
  if (_instance && _instance != this) {
    // Remembered so that a Start still reached after DestroyOwner begins no second icon loop.
    duplicate_ = true;
    DestroyOwner();
    return;
  }
  _instance = this;
}

void Base::Start() {
  if (!duplicate_) StartRoutine(IconRoutine());
}

void Base::OnDestroy() {
  // A discarded duplicate is not the holder, so its destruction leaves the pointer alone.
  if (_instance == this) _instance = nullptr;
}

void Base::UpdateCount() {
  HideIcon(removeVideo);
  HideIcon(lightVideo);
  HideIcon(undoViedo);
  const RewardScriptableObject* tips = RewardScriptableObject::instance;
  ShowCount(removeCount, tips ? tips->tipRemoveCount() : 0);
  ShowCount(ligtCount, tips ? tips->tipLightCount() : 0);
  ShowCount(undoCount, tips ? tips->tipUndoCount() : 0);
}

Routine Base::IconRoutine() {
  for (;;) {
    for (Image* icon : {removeVideo, lightVideo, undoViedo})
      if (icon) icon->SetPicture(videoDisable);
    // They keep a picture nothing else changes: no reason to wake an idle window.
    co_await WaitSecondsUnwoken(kIconSeconds);
  }
}

}  // namespace qm
