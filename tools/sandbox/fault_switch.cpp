/*
 * Keeps the armed faults and the stop signal under one mutex, shared by the threads that serve
 * requests. Stop is final: the flag is not reset, so later pauses end at once.
 */
#include "fault_switch.h"

#include <chrono>

namespace qm::sandbox {

void FaultSwitch::Arm(Fault fault) {
  std::lock_guard<std::mutex> lock(mutex_);
  armed_.push_back(std::move(fault));
}

void FaultSwitch::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  armed_.clear();
}

std::optional<Fault> FaultSwitch::Take(std::string_view path, bool risk) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto it = armed_.begin(); it != armed_.end(); ++it) {
    if ((it->kind == Fault::Kind::Risk) != risk || path.substr(0, it->path.size()) != it->path) {
      continue;
    }
    // Copied before the count drops, since erase would destroy the entry.
    Fault taken = *it;
    if (--it->count <= 0) {
      armed_.erase(it);
    }
    return taken;
  }
  return std::nullopt;
}

bool FaultSwitch::Pause(double seconds) {
  std::unique_lock<std::mutex> lock(mutex_);
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                            std::chrono::duration<double>(seconds));
  // The wait releases the mutex, so other requests can take faults meanwhile. The predicate guards
  // against spurious wake-ups.
  return !wake_.wait_until(lock, until, [this] { return stopping_; });
}

void FaultSwitch::Stop() {
  {
    // Setting the flag under the mutex keeps a thread about to sleep from missing the wake-up.
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
}

}  // namespace qm::sandbox
