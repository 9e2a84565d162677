#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/callback_list.h"
#include "engine/core/math.h"
#include "engine/core/tween.h"
#include "engine/ui/component.h"

namespace qm {

class View;

// A small state machine that animates its view: states play clips, integer parameters choose
// the state through transitions. The first state added is the default; the machine starts there
// whenever the view is shown (parameters keep their values). Setting a parameter takes a
// matching transition at once, so the new state (and its length) is current straight after.
//
// Transitions from any state are looked at when a parameter is set and when the machine starts;
// transitions from one state also at every step (so "at the end of the clip" ones fire). A state
// reached from any state therefore is not left again by the same unchanged parameter.
class Animator : public Component {
 public:
  // A pose relative to the view's rest pose: moved by `offset`, scaled, turned, faded.
  struct Pose {
    Vec2 offset{};
    Vec2 scale{1, 1};
    float rotation = 0;  // degrees
    float alpha = 1;
  };

  // What a state plays: `sample` sets the view for a normalized time from 0 to 1; `rest` is the
  // view's pose when the animator first touched it.
  struct Clip {
    using Sample = std::function<void(View& view, const Pose& rest, float t)>;
    float length = 0;  // seconds; 0 shows the end at once
    bool loop = false;
    Sample sample;

    // From one pose to another over `length` seconds.
    static Clip Between(float length, Pose from, Pose to, Ease ease = Ease::OutQuad);
    // Holds one pose.
    static Clip Hold(Pose pose);
  };

  // Each step and each parameter change goes the first matching way in the order added.
  struct Transition {
    std::string from;  // empty: from any state (but never into the state it is in)
    std::string to;
    std::string parameter;  // empty: no condition
    int equals = 0;
    bool atEnd = false;  // only once the source state's clip has played through
  };

  // A transition or a state that names an unknown state is logged and left out.
  void AddState(std::string name, Clip clip);
  void AddTransition(Transition transition);
  // From any state into `to` whenever `parameter` equals `value`.
  void AddTransition(std::string to, std::string parameter, int value);

  void SetInteger(std::string_view name, int value);
  // 0 for a parameter never set.
  [[nodiscard]] int GetInteger(std::string_view name) const;

  // Jumps to a state and plays it from its start.
  void Play(std::string_view state);
  [[nodiscard]] const std::string& CurrentStateName() const;
  // Seconds the current state's clip takes at the current speed (0 when there is no state).
  [[nodiscard]] float CurrentStateLength() const;
  // Time in the current state over its length: 0 at its start, 1 at its end, more when looping.
  [[nodiscard]] float CurrentNormalizedTime() const;
  [[nodiscard]] bool IsInState(std::string_view state) const { return CurrentStateName() == state; }

  float speed = 1;
  // Whether clips run in unscaled (real) time, so they play while the game is paused.
  bool unscaledTime = true;
  // The name of every state entered.
  CallbackList<std::string_view> onStateEntered;

  // Takes the view's current pose as the rest pose again (after the layout moved it).
  void CaptureRestPose();

  void OnEnable() override;
  void Update() override;

 private:
  struct State {
    std::string name;
    Clip clip;
  };

  [[nodiscard]] int IndexOf(std::string_view state) const;
  void Enter(int state);
  void Sample();
  // Follows the matching transitions, one after another; `anyState` lets the ones from any
  // state take part.
  void Evaluate(bool anyState);

  std::vector<State> states_;
  std::vector<Transition> transitions_;
  std::vector<std::pair<std::string, int>> parameters_;
  int current_ = -1;
  float time_ = 0;
  bool endShown_ = false;  // a finished clip is not sampled again
  Pose rest_;
  bool restCaptured_ = false;
};

}  // namespace qm
