#include "screens/save_notice.h"

#include <string>

#include "engine/core/log.h"
#include "engine/ui/scene.h"
#include "engine/ui/toast.h"
#include "screens/text/localization.h"

namespace qm {
namespace {

constexpr Color kAmber = Color::Rgb(196, 112, 30);

}  // namespace

WordIDs SaveNotice::TextOf(PreferenceStore::Trouble trouble) {
  switch (trouble) {
    case PreferenceStore::Trouble::DiskFull: return WordIDs::Save_disk_full;
    case PreferenceStore::Trouble::InUse: return WordIDs::Save_in_use;
    case PreferenceStore::Trouble::ReadOnly: return WordIDs::Save_read_only;
    case PreferenceStore::Trouble::Failing:
    case PreferenceStore::Trouble::None: break;
  }
  return WordIDs::Save_failed;
}

void SaveNotice::Awake() {
  instance = this;
  store_ = PreferenceStore::Main();
  if (!store_) return;
  heard_ = store_->trouble();
  store_->onTrouble.Add(this, &SaveNotice::Heard);
}

void SaveNotice::OnDestroy() {
  // The store may be gone first, at the end of a run.
  if (store_ && store_ == PreferenceStore::Main()) store_->onTrouble.Remove(this, &SaveNotice::Heard);
  if (instance == this) instance = nullptr;
}

void SaveNotice::SceneShown() {
  shown_ = true;
  Tell();
}

void SaveNotice::Heard(PreferenceStore::Trouble trouble) {
  if (heard_ == PreferenceStore::Trouble::None) heard_ = trouble;
  Tell();
}

void SaveNotice::Tell() {
  Scene* scene = Scene::Main();
  if (told_ || !shown_ || !scene || heard_ == PreferenceStore::Trouble::None) return;
  told_ = true;
  const std::string text = Localization::GetText(TextOf(heard_));
  Log::Warning("save notice: the player is told \"" + text + "\"");
  Toast::Ensure(*scene).Show(text, kSeconds, kAmber, Toast::Position::Top);
}

}  // namespace qm
