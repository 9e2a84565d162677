/*
 * Shows the rating pop-up in one of two states, depending on whether the preference kRated exists,
 * and turns a star press into a stored rating. Rate marks the stars, may open the store page,
 * stores the index and swaps the later button for the thanks; CloseRoutine then closes the pop-up.
 * The presence of the key, not its value, blocks a second rating.
 */
#include "screens/rate_panel.h"

#include "engine/core/log.h"
#include "engine/services/device_info.h"
#include "engine/services/open_url.h"
#include "engine/services/preference_store.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/view.h"
#include "screens/sound/audio_system.h"
#include "screens/text/localization.h"
#include "screens/text/res.h"

namespace qm {
namespace {

void SetWord(Label* label, WordIDs id) {
  if (label) label->SetText(Localization::GetText(id));
}

void SetShown(View* v, bool shown) {
  if (v) v->SetActive(shown);
}

}  // namespace

std::string RatePanel::StorePage() { return kStorePage + DeviceInfo::Shared().applicationId(); }

void RatePanel::OnEnable() {
  // Starts the base's grow animation; without it a pop-up hidden earlier would stay at half size.
  PopupController::OnEnable();
  SetWord(title, WordIDs::RatePanel_title);
  SetWord(des1, WordIDs::RatePanel_des1);
  SetWord(des2, WordIDs::RatePanel_des2);
  SetWord(later, WordIDs::RatePanel_later);
  const PreferenceStore* store = PreferenceStore::Main();
  if (!store || !store->HasKey(kRated)) {
    SetShown(laterBtn, true);
    SetShown(thanksContainer, false);
    return;
  }
  SetShown(thanksContainer, true);
  SetShown(laterBtn, false);
  MarkStars(static_cast<int32_t>(store->GetInt(kRated)));
}

void RatePanel::MarkStars(int32_t count) {
  // Ends at the shorter of `count` and the list: 9 with five stars marks five, and zero or less
  // marks none.
  for (int32_t i = 0; i < count && i < static_cast<int32_t>(starBtn.size()); ++i) {
    const View* star = starBtn[static_cast<size_t>(i)];
    if (Image* picture = star ? star->GetComponent<Image>() : nullptr) ratedSpr.ApplyTo(*picture);
  }
}

void RatePanel::Rate(int32_t index) {
  PreferenceStore* store = PreferenceStore::Main();
  if (!store) {
    Log::Error("rating: no preference store to keep the rating in");
    return;
  }
  // Also stops a second press during the close delay, since the key is written before the routine
  // starts.
  if (store->HasKey(kRated)) return;
  if (index >= 0) MarkStars(index + 1);
  // Indexes count from 0: the fourth star is 3 and stays in the game, the fifth is 4 and goes on
  // to the store. A failure to open it is logged and the rating is still stored.
  if (index > 3) {
    OpenUrl* opener = OpenUrl::Main();
    if (!opener)
      Log::Error("rating: nothing to open the store page with");
    else if (!opener->OpenExternal(StorePage(), true))
      Log::Warning("rating: the store page did not open");
  }
  store->SetInt(kRated, index);
  SetShown(laterBtn, false);
  SetShown(thanksContainer, true);
  StartRoutine(CloseRoutine());
}

void RatePanel::OnLater() {
  AudioSystem::PlayOneShotEffect(Res::SFX_BTN);
  ClosePopup();
}

Routine RatePanel::CloseRoutine() {
  co_await WaitSeconds(kCloseDelay);
  ClosePopup();
}

}  // namespace qm
