#pragma once

#include "fault_switch.h"

#include <httplib.h>

namespace qm::sandbox {

// Puts the armed answer faults in front of a handler: slow waits and then answers, 500, cut
// and notjson answer instead of the handler (the request is not carried out), zlib and
// oversize change the handler's answer.
class FaultGate {
 public:
  explicit FaultGate(FaultSwitch& faults) : faults_(faults) {}

  httplib::Server::Handler Wrap(httplib::Server::Handler inner);

 private:
  void Serve(const httplib::Request& req, httplib::Response& res, const httplib::Server::Handler& inner);
  // Grows the body to at least `bytes`, keeping a JSON body valid JSON.
  static void Oversize(httplib::Response& res, size_t bytes);

  FaultSwitch& faults_;
};

}  // namespace qm::sandbox
