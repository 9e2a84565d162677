/*
 * Each awaitable hands its coroutine to the current scheduler's Suspend, differing only in the
 * kind of wake and the seconds. Scheduler::Main() is used unchecked, so a scheduler must exist
 * whenever one is awaited.
 */
#include "engine/core/routine.h"

#include "engine/core/scheduler.h"

namespace qm {

void WaitSeconds::await_suspend(std::coroutine_handle<> h) const {
  Scheduler::Main()->Suspend(h, realtime ? Scheduler::Wake::Realtime : Scheduler::Wake::Seconds, seconds);
}

void WaitSecondsUnwoken::await_suspend(std::coroutine_handle<> h) const {
  Scheduler::Main()->Suspend(h, Scheduler::Wake::Unwoken, seconds);
}

void EndOfFrame::await_suspend(std::coroutine_handle<> h) const {
  Scheduler::Main()->Suspend(h, Scheduler::Wake::EndOfFrame, 0);
}

void NextFrame::await_suspend(std::coroutine_handle<> h) const {
  Scheduler::Main()->Suspend(h, Scheduler::Wake::NextFrame, 0);
}

}  // namespace qm
