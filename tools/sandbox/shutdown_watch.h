#pragma once

#include <signal.h>

#include <string>

namespace qm::sandbox {

// Waits for the sandbox's two ways to end: SIGTERM (or SIGINT, SIGHUP) and stdin closing.
// Build it before any thread starts so every thread inherits the blocked signals.
class ShutdownWatch {
 public:
  ShutdownWatch();
  ~ShutdownWatch();
  ShutdownWatch(const ShutdownWatch&) = delete;
  ShutdownWatch& operator=(const ShutdownWatch&) = delete;

  // Blocks until one of them happens; returns what it was, for the log.
  std::string Wait();

 private:
  sigset_t mask_;
  int signalFd_ = -1;
};

}  // namespace qm::sandbox
