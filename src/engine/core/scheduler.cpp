/*
 * Runs first starts, routines and delayed calls for the frame loop. StartRoutine wraps a coroutine
 * in a Task and runs it at once to its first wait; there the awaitable calls Suspend, which notes
 * in the running task what to resume and when, and a later frame phase picks it up through Resume.
 * Routines and calls can stop one another while the lists are being walked, so stopping marks
 * entries dead and Compact erases them only once depth_ is back at zero.
 */
#include "engine/core/scheduler.h"

#include <algorithm>
#include <limits>

#include "engine/core/behaviour.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"

namespace qm {

Scheduler::Scheduler() { main_ = this; }

Scheduler::~Scheduler() {
  for (auto& t : tasks_)
    if (t->top) t->top.destroy();
  if (main_ == this) main_ = nullptr;
}

void Scheduler::QueueStart(Behaviour* b) {
  if (std::find(pendingStart_.begin(), pendingStart_.end(), b) == pendingStart_.end()) pendingStart_.push_back(b);
}

void Scheduler::StartPending() {
  // Behaviours made during a Start also start in this frame.
  while (!pendingStart_.empty()) {
    std::vector<Behaviour*> batch;
    batch.swap(pendingStart_);
    for (Behaviour* b : batch)
      if (b) b->RunStart();
  }
}

RoutineHandle Scheduler::StartRoutine(Behaviour* owner, Routine routine) {
  if (!routine.Valid()) return {};
  auto task = std::make_unique<Task>();
  task->owner = owner;
  task->top = routine.Release();
  task->current = task->top;
  Task& ref = *task;
  tasks_.push_back(std::move(task));
  // Taken before the first run: a routine that ends without waiting is erased by Compact inside
  // Resume when depth_ is zero, and ref then dangles.
  RoutineHandle handle(*this, ref.life.Watch());
  Resume(ref);
  return handle;
}

void Scheduler::Resume(Task& task) {
  // A routine may start another while it runs; restoring the outer task afterwards makes its next
  // await land in its own task.
  Task* previous = running_;
  running_ = &task;
  ++depth_;
  ++task.running;
  task.wake = Wake::NextFrame;
  task.wakeFrame = INT64_MAX;  // until the awaitable says otherwise
  // Resumes the innermost waiting coroutine, which may be a sub-routine; when that ends, its final
  // suspend passes control to the parent awaiting it.
  task.current.resume();
  --task.running;
  --depth_;
  running_ = previous;
  if (task.running == 0 && task.top && (task.dead || task.top.done())) {
    task.top.destroy();
    task.top = {};
    task.dead = true;
  }
  if (depth_ == 0) Compact();
}

void Scheduler::Suspend(std::coroutine_handle<> h, Wake wake, float seconds) {
  Task* t = running_;
  if (!t) {
    Log::Error("routine awaited outside the frame loop");
    return;
  }
  t->current = h;
  t->wake = wake;
  // Awaited in frame 10, a NextFrame wait is ready from frame 11, so it cannot resume twice in one
  // frame.
  t->wakeFrame = Clock::FrameCount();
  t->wakeTime = wake == Wake::Realtime ? Clock::UnscaledTime() + double{seconds} : Clock::Time() + double{seconds};
}

void Scheduler::StopRoutines(const Behaviour* owner) {
  for (auto& t : tasks_)
    if (t->owner == owner) Stop(*t);
  if (depth_ == 0) Compact();
}

void Scheduler::StopRoutine(const LifeToken::Watcher& task) {
  for (auto& t : tasks_)
    if (task.Watches(t->life)) Stop(*t);
  if (depth_ == 0) Compact();
}

void Scheduler::Stop(Task& task) {
  if (task.dead) return;
  // Set before the coroutine is destroyed: a destructor in it that stops the same task again
  // returns above instead of destroying it twice.
  task.dead = true;
  // A routine that stops itself is torn down once it has suspended.
  if (task.running == 0 && task.top) {
    task.top.destroy();
    task.top = {};
  }
}

void Scheduler::RunRoutinesAndCalls() {
  // Held for the whole phase so that nested Compact calls erase nothing while due points into
  // calls_ and the loop below indexes tasks_.
  ++depth_;
  // Delayed calls that are due, earliest first.
  std::vector<Call*> due;
  const double now = Clock::Time();
  for (auto& c : calls_)
    if (!c->dead && c->due <= now) due.push_back(c.get());
  // Stable, so calls due at the same moment run in the order they were made.
  std::stable_sort(due.begin(), due.end(), [](const Call* a, const Call* b) { return a->due < b->due; });
  for (Call* c : due) {
    if (c->dead) continue;
    // Dead before it runs, so inside fn IsInvoking no longer counts it and the same name can be
    // invoked afresh.
    c->dead = true;
    std::function<void()> fn = std::move(c->fn);
    fn();
  }

  // Routines started during the loop have already run to their first wait and are left to a later
  // pass. The list may grow meanwhile, but each Task has its own allocation, so t stays valid.
  const size_t n = tasks_.size();
  for (size_t i = 0; i < n; ++i) {
    Task& t = *tasks_[i];
    if (t.dead || !t.top) continue;
    bool ready = false;
    switch (t.wake) {
      case Wake::Seconds:
      case Wake::Unwoken: ready = Clock::Time() >= t.wakeTime; break;
      case Wake::Realtime: ready = Clock::UnscaledTime() >= t.wakeTime; break;
      case Wake::NextFrame: ready = Clock::FrameCount() > t.wakeFrame; break;
      case Wake::EndOfFrame: break;
    }
    if (ready) Resume(t);
  }
  --depth_;
  // Comes before Compact, which keeps dead tasks that still hold a coroutine; Compact in turn
  // needs depth_ lowered first.
  DestroyStopped();
  Compact();
}

void Scheduler::RunEndOfFrame() {
  ++depth_;
  const size_t n = tasks_.size();
  // Each task gets one visit, so a routine awaiting the end of frame in a loop runs once per pass.
  for (size_t i = 0; i < n; ++i) {
    Task& t = *tasks_[i];
    if (!t.dead && t.top && t.wake == Wake::EndOfFrame) Resume(t);
  }
  --depth_;
  DestroyStopped();
  Compact();
}

void Scheduler::DestroyStopped() {
  for (auto& t : tasks_) {
    if (t->dead && t->top && t->running == 0) {
      t->top.destroy();
      t->top = {};
    }
  }
}

void Scheduler::Invoke(Behaviour* owner, std::string name, float delay, std::function<void()> fn) {
  auto c = std::make_unique<Call>();
  c->owner = owner;
  c->name = std::move(name);
  c->due = Clock::Time() + double{delay};
  c->fn = std::move(fn);
  calls_.push_back(std::move(c));
}

void Scheduler::CancelInvoke(const Behaviour* owner, std::string_view name) {
  for (auto& c : calls_)
    if (c->owner == owner && (name.empty() || c->name == name)) c->dead = true;
  if (depth_ == 0) Compact();
}

bool Scheduler::IsInvoking(const Behaviour* owner, std::string_view name) const {
  return std::any_of(calls_.begin(), calls_.end(),
                     [&](const auto& c) { return !c->dead && c->owner == owner && (name.empty() || c->name == name); });
}

void Scheduler::Forget(const Behaviour* owner) {
  std::replace(pendingStart_.begin(), pendingStart_.end(), const_cast<Behaviour*>(owner),
               static_cast<Behaviour*>(nullptr));
  StopRoutines(owner);
  CancelInvoke(owner, {});
}

size_t Scheduler::RoutineCount() const {
  return static_cast<size_t>(std::count_if(tasks_.begin(), tasks_.end(), [](const auto& t) { return !t->dead; }));
}

void Scheduler::WakeWithin(float seconds, bool realtime) {
  const double s = std::max(0.0, double{seconds});
  if (realtime) {
    const double at = Clock::UnscaledTime() + s;
    // Keeps the earliest ask: at time 10, asks for 2 and then 0.5 seconds leave 10.5.
    wakeRealtime_ = wakeRealtimeAsked_ ? std::min(wakeRealtime_, at) : at;
    wakeRealtimeAsked_ = true;
  } else {
    const double at = Clock::Time() + s;
    wakeTime_ = wakeAsked_ ? std::min(wakeTime_, at) : at;
    wakeAsked_ = true;
  }
}

void Scheduler::ClearWakes() { wakeAsked_ = wakeRealtimeAsked_ = false; }

double Scheduler::SecondsToNextWake() const {
  constexpr double kNever = std::numeric_limits<double>::infinity();
  const double scale = Clock::TimeScale();
  // Game time stands still at scale 0: what waits on it is never due.
  auto fromGame = [&](double at) {
    if (scale <= 0) return kNever;
    // Turns game seconds into unscaled ones: 3 game seconds away at scale 2 is 1.5, and anything
    // overdue gives 0.
    return std::max(0.0, (at - Clock::Time()) / scale);
  };
  auto fromRealtime = [&](double at) { return std::max(0.0, at - Clock::UnscaledTime()); };
  double next = kNever;
  if (!pendingStart_.empty()) return 0;
  if (wakeAsked_) next = std::min(next, fromGame(wakeTime_));
  if (wakeRealtimeAsked_) next = std::min(next, fromRealtime(wakeRealtime_));
  for (const auto& c : calls_)
    if (!c->dead) next = std::min(next, fromGame(c->due));
  for (const auto& t : tasks_) {
    if (t->dead || !t->top) continue;
    switch (t->wake) {
      case Wake::Seconds: next = std::min(next, fromGame(t->wakeTime)); break;
      case Wake::Realtime: next = std::min(next, fromRealtime(t->wakeTime)); break;
      case Wake::Unwoken: break;
      case Wake::NextFrame:
      case Wake::EndOfFrame: return 0;
    }
  }
  return next;
}

void Scheduler::Compact() {
  if (depth_ != 0) return;
  std::erase_if(tasks_, [](const auto& t) { return t->dead && !t->top; });
  std::erase_if(calls_, [](const auto& c) { return c->dead; });
}

}  // namespace qm
