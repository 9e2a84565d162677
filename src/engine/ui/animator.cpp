/*
 * Steps a state machine that poses a view: Update adds time, Sample turns it into a normalized t
 * for the clip, and Evaluate then follows transitions. Play, OnEnable and Evaluate all go through
 * Enter, which resets the time, samples the first frame at once and tells the listeners. Poses are
 * combined with a rest pose captured at the first sample, not with the view's last pose, so
 * repeated sampling does not add up.
 */
#include "engine/ui/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/ui/view.h"

namespace qm {
namespace {

// Offset and rotation add to the rest pose while scale and alpha multiply, so a default Pose shows
// the view as it rests. Rest scale 2 with pose scale 0.5 gives 1. The z scale and the x and y
// angles keep the view's present values.
void Apply(View& v, const Animator::Pose& rest, const Animator::Pose& p) {
  v.SetAnchoredPosition(rest.offset + p.offset);
  v.SetLocalScale({rest.scale.x * p.scale.x, rest.scale.y * p.scale.y, v.LocalScale().z});
  const Vec3 euler = v.LocalEuler();
  v.SetLocalEuler({euler.x, euler.y, rest.rotation + p.rotation});
  v.SetAlpha(rest.alpha * p.alpha);
}

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

Animator::Clip Animator::Clip::Between(float length, Pose from, Pose to, Ease ease) {
  Clip clip;
  clip.length = length;
  clip.sample = [from, to, ease](View& v, const Pose& rest, float t) {
    // Without qm:: the name would find Animator::Evaluate, the transition step.
    const float e = qm::Evaluate(ease, t);
    Pose p;
    p.offset = from.offset + (to.offset - from.offset) * e;
    p.scale = {Lerp(from.scale.x, to.scale.x, e), Lerp(from.scale.y, to.scale.y, e)};
    p.rotation = Lerp(from.rotation, to.rotation, e);
    p.alpha = Lerp(from.alpha, to.alpha, e);
    Apply(v, rest, p);
  };
  return clip;
}

Animator::Clip Animator::Clip::Hold(Pose pose) {
  Clip clip;
  // The length stays 0, so the pose is set once with t at 1, and the state counts as played
  // through from the start.
  clip.sample = [pose](View& v, const Pose& rest, float) { Apply(v, rest, pose); };
  return clip;
}

void Animator::AddState(std::string name, Clip clip) {
  if (IndexOf(name) >= 0) {
    Log::Error("animator on \"" + view().Path() + "\": state \"" + name + "\" is there already");
    return;
  }
  states_.push_back({std::move(name), std::move(clip)});
  // The first state is current at once; it is first sampled at the next step, after the layout
  // code that made the animator has placed the view.
  if (states_.size() == 1 && IsActive()) {
    current_ = 0;
    time_ = 0;
    endShown_ = false;
  }
}

void Animator::AddTransition(Transition t) {
  if ((!t.from.empty() && IndexOf(t.from) < 0) || IndexOf(t.to) < 0) {
    Log::Error("animator on \"" + view().Path() + "\": a transition names an unknown state (\"" + t.from + "\" -> \"" +
               t.to + "\")");
    return;
  }
  transitions_.push_back(std::move(t));
  // The new transition may already match the parameters as they stand, so it is tried now.
  if (IsActive()) Evaluate(true);
}

void Animator::AddTransition(std::string to, std::string parameter, int value) {
  AddTransition(Transition{{}, std::move(to), std::move(parameter), value, false});
}

void Animator::SetInteger(std::string_view name, int value) {
  auto it = std::find_if(parameters_.begin(), parameters_.end(), [&](const auto& p) { return p.first == name; });
  if (it == parameters_.end())
    parameters_.emplace_back(std::string(name), value);
  else
    it->second = value;
  // While inactive the value is only stored; OnEnable acts on it.
  if (IsActive()) Evaluate(true);
}

int Animator::GetInteger(std::string_view name) const {
  for (const auto& p : parameters_)
    if (p.first == name) return p.second;
  return 0;
}

void Animator::Play(std::string_view state) {
  const int i = IndexOf(state);
  if (i < 0) {
    Log::Error("animator on \"" + view().Path() + "\": no state \"" + std::string(state) + "\"");
    return;
  }
  Enter(i);
}

const std::string& Animator::CurrentStateName() const {
  static const std::string kNone;
  return current_ >= 0 ? states_[static_cast<size_t>(current_)].name : kNone;
}

float Animator::CurrentStateLength() const {
  if (current_ < 0) return 0;
  const float length = states_[static_cast<size_t>(current_)].clip.length;
  // At speed 2 a clip of 1 second takes 0.5. Speed 0 gives the plain length, which avoids a
  // division by zero.
  return speed != 0 ? length / std::fabs(speed) : length;
}

float Animator::CurrentNormalizedTime() const {
  if (current_ < 0) return 0;
  const float length = states_[static_cast<size_t>(current_)].clip.length;
  return length > 0 ? time_ / length : 1;
}

void Animator::CaptureRestPose() {
  const View& v = view();
  rest_ = {v.AnchoredPosition(), {v.LocalScale().x, v.LocalScale().y}, v.LocalEuler().z, v.Alpha()};
  restCaptured_ = true;
}

void Animator::OnEnable() {
  if (states_.empty()) return;
  // Starts over in the default state, then lets parameters set while hidden lead on from there.
  Enter(0);
  Evaluate(true);
}

void Animator::Update() {
  if (current_ < 0) return;
  // Only the size of the speed counts: -2 plays forward at double speed.
  time_ += (unscaledTime ? Clock::UnscaledDeltaTime() : Clock::DeltaTime()) * std::fabs(speed);
  // Sampled before Evaluate, so the clip's last frame is set before an at-end transition leaves
  // the state.
  Sample();
  Evaluate(false);
  if (current_ < 0) return;
  // Frames while the clip plays, or while a transition waits for its end.
  const Clip& clip = states_[static_cast<size_t>(current_)].clip;
  if (clip.loop || !endShown_ || time_ < clip.length) WakeWithin(0);
}

int Animator::IndexOf(std::string_view state) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == state) return static_cast<int>(i);
  return -1;
}

void Animator::Enter(int state) {
  current_ = state;
  time_ = 0;
  endShown_ = false;
  // Sampled before the listeners run, so they find the view in the state's first pose.
  Sample();
  const std::string name = states_[static_cast<size_t>(state)].name;  // a listener may add states
  onStateEntered.Invoke(name);
}

void Animator::Sample() {
  const Clip& clip = states_[static_cast<size_t>(current_)].clip;
  // A clip that does not loop stops writing to the view after its end, until the next Enter.
  if (!clip.sample || endShown_) return;
  if (!restCaptured_) CaptureRestPose();
  float t = 1;
  if (clip.length > 0) {
    // A loop keeps the fraction: 2.5 seconds into a 2 second clip is 1.25, played as 0.25. Other
    // clips stop at 1.
    t = time_ / clip.length;
    if (clip.loop)
      t -= std::floor(t);
    else if (t >= 1)
      t = 1;
  }
  endShown_ = !clip.loop && t >= 1;
  clip.sample(view(), rest_, t);
}

void Animator::Evaluate(bool anyState) {
  // Bounded, so transitions that lead round in a circle cannot hang the frame.
  for (size_t hops = 0; hops <= states_.size() && current_ >= 0; ++hops) {
    const State& now = states_[static_cast<size_t>(current_)];
    const bool played = time_ >= now.clip.length;
    int target = -1;
    for (const Transition& t : transitions_) {
      const int to = IndexOf(t.to);
      // A transition from any state needs anyState and must lead elsewhere; one with a source must
      // name the current state.
      if (t.from.empty() ? !anyState || to == current_ : t.from != now.name) continue;
      if (!t.parameter.empty() && GetInteger(t.parameter) != t.equals) continue;
      if (t.atEnd && !played) continue;
      target = to;
      break;
    }
    if (target < 0) return;
    // Enter sets the time back to 0, so on the next hop an at-end transition waits unless the new
    // clip has length 0.
    Enter(target);
  }
}

}  // namespace qm
