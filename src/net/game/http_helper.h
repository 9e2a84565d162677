#pragma once

#include <string>

#include "engine/services/http_reply.h"

namespace qm {

// The failure texts both server clients write into their replies and logs.
class HTTPHelper {
 public:
  // "Request Successfully, but server error. Status Code: {0}-{1}, Text: {2}"
  static std::string StatusErrorText(const HttpReply& reply);
  // "result={0}, error={1}": the transport outcome and its own words ("No Exception" when none).
  static std::string RequestErrorText(const HttpReply& reply);
};

}  // namespace qm
