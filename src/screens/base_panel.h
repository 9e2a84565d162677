#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/routine.h"
#include "engine/core/routine_handle.h"
#include "engine/ui/component.h"

namespace qm {

class Animator;
class View;

// The base of every full-screen panel. A panel is shown or hidden with its view (View::SetActive);
// showing runs OnEnable, hiding OnDisable. A panel leaves in one of three animated ways:
// NextPanel (to another panel of this scene), NextScene (to another scene, through the loading
// step) and NextFunction (a deferred operation, to close an overlay and act on what is below).
// `isEnd` locks the panel's controls from the moment it starts to leave until it is next shown
// or hidden.
class BasePanel : public Component {
 public:
  using Function = std::function<void()>;

  // Seconds a press is left to be seen before a scene change starts to animate.
  static constexpr float outBtnWaitTime = 0.16f;
  // The integer parameter of every switch animation.
  static constexpr const char* kAnimState = "AnimState";

  int32_t PANEL_IN = 0;
  int32_t PANEL_OUT = 1;
  bool isEnd = false;
  Animator* switchAnim = nullptr;
  View* nextGO = nullptr;
  std::string nextScene;
  Function nextFunction;

  // Leaves for `target`, a panel's view of this scene: at once without a switch animation,
  // else at the end of this frame. Records this panel as the screen manager's prePanel.
  void NextPanel(View& target);
  void NextPanel(BasePanel& target);
  // Leaves for the scene `sceneName` (LoadingPanel::NextScene); with a switch animation first
  // waits outBtnWaitTime, plays PANEL_OUT and waits for the leave state's length.
  void NextScene(std::string_view sceneName);
  // Runs `f` once this frame is over (at once without a switch animation). `isEnd` stays set.
  void NextFunction(Function f);
  // Sets the switch animation's "AnimState"; nothing without one.
  void PlaySwitchAnim(int32_t value);
  // Every label of the shown hierarchy gets the table's text for its object name (its own text
  // when the table has none), with each backslash-n turned into a line break.
  void LocalizationLabel();

  // Base on-show: unlock, play PANEL_IN, prepare the labels. Base on-hide: unlock.
  void OnEnable() override;
  void OnDisable() override;

 private:
  Routine OnNextPanel();
  Routine OnNextScene();
  Routine OnNextFunction();

  // A transition started again stops the earlier run of its kind, so a panel never runs two
  // transitions of one kind.
  RoutineHandle nextPanelRun_;
  RoutineHandle nextSceneRun_;
  RoutineHandle nextFunctionRun_;
};

}  // namespace qm
