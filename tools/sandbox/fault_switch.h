#pragma once

#include "fault.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string_view>

namespace qm::sandbox {

// The armed faults, oldest first. A request takes the oldest fault whose path prefix it matches.
class FaultSwitch {
 public:
  void Arm(Fault fault);
  void Clear();
  // The oldest matching fault of the answer kinds (risk: false) or of kind risk (risk: true),
  // used up by one; nothing when none matches.
  std::optional<Fault> Take(std::string_view path, bool risk);
  // Sleeps for the fault's delay; ends early, returning false, once Stop was called.
  bool Pause(double seconds);
  void Stop();

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Fault> armed_;
  bool stopping_ = false;
};

}  // namespace qm::sandbox
