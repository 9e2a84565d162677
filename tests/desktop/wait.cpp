/*
 * Polls a condition against the steady clock, which a change of the system time does not move.
 */
#include "desktop/wait.h"

#include <thread>

namespace qm {

bool Wait::Until(std::chrono::milliseconds limit, const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (true) {
    // Asked before the time is checked, so even a zero limit asks once.
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

bool Wait::Steady(std::chrono::milliseconds limit, const std::function<bool()>& done) {
  int held = 0;
  return Until(limit, [&] {
    // One miss starts the count again.
    held = done() ? held + 1 : 0;
    return held >= 3;
  });
}

void Wait::Pause(std::chrono::milliseconds length) { std::this_thread::sleep_for(length); }

}  // namespace qm
