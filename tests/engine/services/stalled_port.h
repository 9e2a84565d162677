#pragma once

#include <vector>

namespace qm {

// A loopback port whose accept queue is full: new connection attempts get no answer at all, as
// with a server that is down behind a silent network.
class StalledPort {
 public:
  StalledPort();
  ~StalledPort();
  StalledPort(const StalledPort&) = delete;
  StalledPort& operator=(const StalledPort&) = delete;

  int Port() const { return port_; }

 private:
  int listener_ = -1;
  int port_ = -1;
  std::vector<int> fillers_;
};

}  // namespace qm
