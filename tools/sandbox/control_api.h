#pragma once

#include "fault_switch.h"

#include <httplib.h>

namespace qm::sandbox {

// The tests' switchboard: POST /sandbox/fault arms a fault, DELETE /sandbox/fault disarms all.
class ControlApi {
 public:
  explicit ControlApi(FaultSwitch& faults) : faults_(faults) {}

  void ArmFault(const httplib::Request& req, httplib::Response& res);
  void ClearFaults(const httplib::Request& req, httplib::Response& res);

 private:
  FaultSwitch& faults_;
};

}  // namespace qm::sandbox
