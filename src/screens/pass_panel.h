#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/routine.h"
#include "engine/core/routine_handle.h"
#include "screens/base_panel.h"

namespace qm {

class Animator;
class Label;
class View;

// The result screen: after a game it raises the best score when beaten, clears the saved
// unfinished game and counts the final score up; coming back from the settings it shows the
// score at once. Offers continue (a new game), the menu, the settings and the rating pop-up.
class PassPanel : public BasePanel {
 public:
  // Frames of the count-up are steps 0 to kGrowSteps.
  static constexpr int32_t kGrowSteps = 60;
  static constexpr float kGrowDelay = 0.2f;
  static constexpr float kTitleDelay = 0.1f;
  static constexpr const char* kRated = "rated";
  // The rating "rated" gets from the first count-up.
  static constexpr int32_t kRatedByResult = 4;
  // The states of the title's animation.
  static constexpr const char* kTitleIdle = "Idle";
  static constexpr const char* kTitlePraise = "Praise";

  Label* labTitle = nullptr;
  // The title's animation; optional.
  Animator* labTitleAnim = nullptr;
  Label* labNow = nullptr;
  Label* labBest = nullptr;
  // The mark of a beaten best, shown with the title in place of the best line; its animation
  // (state kNewBestPop) is optional.
  View* newBest = nullptr;
  Animator* newBestAnim = nullptr;
  static constexpr const char* kNewBestPop = "Pop";
  std::array<std::string, 4> praises{"txtPass0", "txtPass1", "txtPass2", "txtPass3"};

  // What the count-up shows at step i of kGrowSteps.
  static int64_t GrowValue(int64_t record, int32_t i);

  // Controls of the screen.
  void OnClose();
  void OnGoOn();
  void OnSetting();
  void OnShare();
  void OnRank();
  void OnMoreGame();
  void OnRemoveAds();
  // Opens the rating pop-up over this screen.
  void OnRate();

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnBackKeyEvent();
  void ShowTitle(bool animate);
  void ShowNewBest(bool shown);
  static void AdOrRate();
  Routine GrowTime();

  RoutineHandle growRun_;
  bool beatBest_ = false;
  int64_t cacheRecord_ = 0;
  int32_t i_ = 0;
};

}  // namespace qm
