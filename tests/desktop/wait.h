#pragma once

#include <chrono>
#include <functional>

namespace qm {

// Polling for what a person would wait to see: the condition is asked every 50 ms until it
// holds or the limit passes. Limits are generous (a loaded two-core machine, sanitizers); a
// wait is never an assertion about speed.
class Wait {
 public:
  static constexpr std::chrono::seconds kLong{60};

  static bool Until(std::chrono::milliseconds limit, const std::function<bool()>& done);
  // Until the condition has held on three polls in a row: what a person sees has stopped moving.
  static bool Steady(std::chrono::milliseconds limit, const std::function<bool()>& done);
  // A pause between a person's actions (the time a hand takes), never a check.
  static void Pause(std::chrono::milliseconds length);
};

}  // namespace qm
