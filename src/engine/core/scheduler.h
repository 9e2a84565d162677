#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/life_token.h"
#include "engine/core/routine.h"
#include "engine/core/routine_handle.h"

namespace qm {

class Behaviour;

// Runs the timed work of one world: pending starts, routines and delayed calls, on the frame
// loop's thread. One scheduler is current at a time (`Main`); it is cleared when destroyed.
class Scheduler {
 public:
  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  static Scheduler* Main() { return main_; }

  // Frame phases, called by the frame loop in this order.
  void StartPending();
  void RunRoutinesAndCalls();
  void RunEndOfFrame();

  void QueueStart(Behaviour* b);
  RoutineHandle StartRoutine(Behaviour* owner, Routine routine);
  void StopRoutines(const Behaviour* owner);
  void Invoke(Behaviour* owner, std::string name, float delay, std::function<void()> fn);
  void CancelInvoke(const Behaviour* owner, std::string_view name);  // empty name: all
  bool IsInvoking(const Behaviour* owner, std::string_view name) const;
  void Forget(const Behaviour* owner);

  [[nodiscard]] size_t RoutineCount() const;

  // Idle frames: the frame loop may sleep while nothing is due. Work that needs frames again
  // (a countdown, a motion under way) asks for them: within `seconds` of game time (of
  // unscaled time when `realtime`); 0 asks for the next frame. Asks hold for the frame they
  // are made in, so they are renewed every frame the need lasts.
  void WakeWithin(float seconds, bool realtime = false);
  // A new frame: the asks of the last one are spent.
  void ClearWakes();
  // Unscaled seconds from now until the next routine, delayed call or ask is due; 0 when
  // the next frame is wanted; infinity when nothing is due.
  [[nodiscard]] double SecondsToNextWake() const;

  // Used by the awaitables of routine.h. Unwoken: game seconds that ask no wake of their own.
  enum class Wake { Seconds, Unwoken, Realtime, EndOfFrame, NextFrame };
  void Suspend(std::coroutine_handle<> h, Wake wake, float seconds);

 private:
  friend class RoutineHandle;
  struct Task {
    LifeToken life;  // what its handles watch
    Behaviour* owner = nullptr;
    Routine::Handle top;
    std::coroutine_handle<> current;
    Wake wake = Wake::NextFrame;
    double wakeTime = 0;
    int64_t wakeFrame = 0;
    int running = 0;
    bool dead = false;
  };
  struct Call {
    Behaviour* owner = nullptr;
    std::string name;
    double due = 0;
    std::function<void()> fn;
    bool dead = false;
  };

  void Resume(Task& task);
  void StopRoutine(const LifeToken::Watcher& task);
  void Stop(Task& task);
  void DestroyStopped();
  void Compact();

  static inline Scheduler* main_ = nullptr;
  std::vector<Behaviour*> pendingStart_;
  std::vector<std::unique_ptr<Task>> tasks_;
  std::vector<std::unique_ptr<Call>> calls_;
  Task* running_ = nullptr;
  int depth_ = 0;
  double wakeTime_ = 0;      // game time
  double wakeRealtime_ = 0;  // unscaled time
  bool wakeAsked_ = false;
  bool wakeRealtimeAsked_ = false;
};

}  // namespace qm
