#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/services/http_reply.h"

namespace qm {

// The failure texts both server clients write into their replies and logs.
class HTTPHelper {
 public:
  // "Request Successfully, but server error. Status Code: {0}-{1}, Text: {2}"
  static std::string StatusErrorText(const HttpReply& reply);
  // "result={0}, error={1}": the transport outcome and its own words ("No Exception" when none).
  static std::string RequestErrorText(const HttpReply& reply);
  // A reply body as a log may hold it: its first kLogBytes bytes on one line, control
  // characters written as \n, \r, \t or \xHH, and the size of what was left out.
  static constexpr size_t kLogBytes = 512;
  static std::string LogExcerpt(std::string_view text);
};

}  // namespace qm
