/*
 * Turns SetActive, RunStart and Destroy into the hooks, guarded by four state flags, and passes
 * routines and delayed calls to the main Scheduler. Awake and Start each run at most once. Each
 * scheduler call is skipped while Scheduler::Main() is null.
 */
#include "engine/core/behaviour.h"

#include "engine/core/scheduler.h"

namespace qm {

Behaviour::~Behaviour() {
  if (Scheduler* s = Scheduler::Main()) s->Forget(this);
}

void Behaviour::SetActive(bool active) {
  if (destroyed_ || active == active_) return;
  if (active) {
    if (!awake_) {
      // Set before the hook, so an Awake that activates its own behaviour again does not run
      // twice. active_ is still false there, so StartRoutine called from Awake gives an empty
      // handle.
      awake_ = true;
      Awake();
      // Awake may have destroyed its owner or hidden it again.
      if (destroyed_ || !OwnerActive()) return;
    }
    active_ = true;
    OnEnable();
    // OnEnable may have switched the behaviour off again, hence the second look at active_.
    if (!started_ && active_)
      if (Scheduler* s = Scheduler::Main()) s->QueueStart(this);
  } else {
    active_ = false;
    StopAllRoutines();
    OnDisable();
  }
}

void Behaviour::RunStart() {
  // A start that was queued before the behaviour was disabled is dropped here; started_ stays
  // false, so the next activation queues another.
  if (started_ || !active_ || destroyed_) return;
  started_ = true;
  Start();
}

void Behaviour::Destroy() {
  if (destroyed_) return;
  // Must come before destroyed_ is set, or SetActive would return at once and OnDisable would be
  // skipped.
  SetActive(false);
  destroyed_ = true;
  if (awake_) OnDestroy();
  if (Scheduler* s = Scheduler::Main()) s->Forget(this);
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  Scheduler* s = Scheduler::Main();
  if (!active_ || destroyed_ || !s) return {};
  return s->StartRoutine(this, std::move(routine));
}

void Behaviour::StopAllRoutines() {
  if (Scheduler* s = Scheduler::Main()) s->StopRoutines(this);
}

void Behaviour::Invoke(std::string name, float delaySeconds, std::function<void()> fn) {
  if (destroyed_) return;
  if (Scheduler* s = Scheduler::Main()) s->Invoke(this, std::move(name), delaySeconds, std::move(fn));
}

void Behaviour::WakeWithin(float seconds, bool realtime) {
  if (Scheduler* s = Scheduler::Main()) s->WakeWithin(seconds, realtime);
}

void Behaviour::CancelInvoke(std::string_view name) {
  if (Scheduler* s = Scheduler::Main()) s->CancelInvoke(this, name);
}

void Behaviour::CancelInvoke() { CancelInvoke(std::string_view{}); }

bool Behaviour::IsInvoking(std::string_view name) const {
  const Scheduler* s = Scheduler::Main();
  return s && s->IsInvoking(this, name);
}

}  // namespace qm
