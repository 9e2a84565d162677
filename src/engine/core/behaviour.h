#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/routine.h"
#include "engine/core/routine_handle.h"

namespace qm {

// A scripted component. Hooks run in this order: Awake (first activation), OnEnable (becomes
// active in the hierarchy), Start (before its first frame step), Update (every frame while
// active), OnDisable, OnDestroy; plus the application's focus and pause.
class Behaviour {
 public:
  Behaviour() = default;
  Behaviour(const Behaviour&) = delete;
  Behaviour& operator=(const Behaviour&) = delete;
  virtual ~Behaviour();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}

  // Runs the routine at once until its first wait; it stops when this behaviour is
  // disabled or destroyed, or by the handle. Starting on an inactive behaviour does nothing
  // (and gives an empty handle).
  RoutineHandle StartRoutine(Routine routine);
  void StopAllRoutines();

  // Delayed calls by name, in scaled game time; they survive disabling, not destruction.
  void Invoke(std::string name, float delaySeconds, std::function<void()> fn);
  void CancelInvoke(std::string_view name);
  void CancelInvoke();
  [[nodiscard]] bool IsInvoking(std::string_view name) const;
  // The frame loop may sleep while nothing changes: an Update that counts time towards a
  // change asks for a frame within that time (0: the next frame), every frame it counts.
  static void WakeWithin(float seconds, bool realtime = false);

  [[nodiscard]] bool IsActive() const { return active_; }
  [[nodiscard]] bool IsAwake() const { return awake_; }
  [[nodiscard]] bool IsStarted() const { return started_; }
  [[nodiscard]] bool IsDestroyed() const { return destroyed_; }

  // Whether what this behaviour sits on is shown (a view: active in the hierarchy).
  [[nodiscard]] virtual bool OwnerActive() const { return true; }

  // Removes whatever this behaviour sits on (a view removes itself and its subtree).
  virtual void DestroyOwner() { Destroy(); }

  // Driven by the owner of the behaviour (the view it sits on).
  void SetActive(bool active);
  void RunStart();
  void Destroy();

 private:
  bool active_ = false;
  bool awake_ = false;
  bool started_ = false;
  bool destroyed_ = false;
};

}  // namespace qm
