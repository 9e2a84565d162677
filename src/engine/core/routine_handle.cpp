/*
 * Passes a stop on only while the task, and so its scheduler, lives.
 */
#include "engine/core/routine_handle.h"

#include "engine/core/scheduler.h"

namespace qm {

void RoutineHandle::Stop() {
  if (task_.Alive()) scheduler_->StopRoutine(task_);
}

}  // namespace qm
