#pragma once

#include "net/util/server_time_tool.h"

namespace qm::test {

// Holds the server clock at a chosen second for one test.
class ServerClock {
 public:
  explicit ServerClock(double seconds) {
    ServerTimeTool::SetMonotonicSource(&Elapsed);
    elapsed_ = 0;
    ServerTimeTool::serverTimeSpanSeconds = seconds;
    ServerTimeTool::realtimeSinceStartup = 0;
  }
  ~ServerClock() { ServerTimeTool::SetMonotonicSource(nullptr); }
  ServerClock(const ServerClock&) = delete;
  ServerClock& operator=(const ServerClock&) = delete;

  // Moves the clock on by `seconds`.
  void Advance(double seconds) { elapsed_ += seconds; }

 private:
  static double Elapsed() { return elapsed_; }
  static inline double elapsed_ = 0;
};

}  // namespace qm::test
