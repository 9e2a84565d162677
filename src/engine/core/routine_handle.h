#pragma once

#include <utility>

#include "engine/core/life_token.h"

namespace qm {

class Scheduler;

// What StartRoutine gives back: the way to end that one routine early. It does not own the
// routine: dropping the handle, or letting it go out of scope, leaves the routine running (most
// routines are started and left to their owner, which stops them when it is hidden or
// destroyed). Keep it where a routine must be ended on its own, e.g. to restart it:
//   grow_.Stop();
//   grow_ = StartRoutine(Grow());
// Stop() ends the routine where it waits (a routine that stops itself goes on to its next wait);
// once it has ended, its scheduler is gone, or it never started, Stop() does nothing.
class RoutineHandle {
 public:
  RoutineHandle() = default;

  void Stop();

 private:
  friend class Scheduler;
  RoutineHandle(Scheduler& scheduler, LifeToken::Watcher task) : scheduler_(&scheduler), task_(std::move(task)) {}

  Scheduler* scheduler_ = nullptr;  // alive while the task is
  LifeToken::Watcher task_;
};

}  // namespace qm
