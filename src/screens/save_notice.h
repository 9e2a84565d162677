#pragma once

#include "engine/services/preference_store.h"
#include "engine/ui/component.h"
#include "screens/text/word_ids.h"

namespace qm {

// Tells the player, once in a run, that the progress cannot reach the disk (the preference
// store's trouble, see PreferenceStore::Trouble), as a toast at the top of the game scene. The
// game goes on either way. Kept for the whole run; the game scene calls SceneShown.
class SaveNotice : public Component {
 public:
  static constexpr float kSeconds = 6;

  static inline SaveNotice* instance = nullptr;

  // The text the player gets for `trouble`.
  static WordIDs TextOf(PreferenceStore::Trouble trouble);

  // A scene that keeps its toasts is up: a trouble heard of before is told now.
  void SceneShown();
  [[nodiscard]] bool Told() const { return told_; }

  void Awake() override;
  void OnDestroy() override;

 private:
  void Heard(PreferenceStore::Trouble trouble);
  void Tell();

  PreferenceStore* store_ = nullptr;
  PreferenceStore::Trouble heard_ = PreferenceStore::Trouble::None;
  bool shown_ = false;
  bool told_ = false;
};

}  // namespace qm
