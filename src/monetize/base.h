#pragma once

#include <cstdint>
#include <string>

#include "engine/core/routine.h"
#include "engine/ui/component.h"

namespace qm {

class Image;
class Label;

// The tip counters of the game screen's tip buttons: writes the three tip stocks into their
// labels, keeps the three watch-a-video icons on their disabled picture, and holds the last
// random reward drawn (kind and count) for the reward pop-up. One per scene, as `_instance`.
class Base : public Component {
 public:
  // Seconds between two resets of the video icons' picture.
  static constexpr float kIconSeconds = 10;

  static inline Base* _instance = nullptr;

  // Watch-a-video icons of the remove, hint and undo tip buttons.
  Image* removeVideo = nullptr;
  Image* lightVideo = nullptr;
  Image* undoViedo = nullptr;
  Label* removeCount = nullptr;
  Label* ligtCount = nullptr;
  Label* undoCount = nullptr;
  // The picture of a disabled video icon.
  std::string videoDisable;
  // 0 remove, 1 hint, 2 undo.
  int32_t randomRewardindex = 0;
  int32_t randomRewardCount = 0;

  // Hides the video icons, shows the counters, each with its tip stock.
  void UpdateCount();
  // No rewarded video is ever reported ready this way.
  [[nodiscard]] bool IsRewardReady() const { return false; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  Routine IconRoutine();

  bool duplicate_ = false;
};

}  // namespace qm
