#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <string>

namespace qm {

// What a test got back from the sandbox. A body without "{" is tried as Base64 of a zlib
// stream, the way the game client reads a packed reply.
class HttpReply {
 public:
  bool delivered = false;  // false: the transport failed (no HTTP answer)
  int httpStatus = 0;
  std::string body;
  nlohmann::json json;  // null when the body (unpacked if packed) is not JSON
  bool packed = false;

  static HttpReply From(const httplib::Result& result);

  // Payment center: "status" (-1 when absent) and "error.error_code" (0 when absent).
  int Status() const;
  int ErrorCode() const;
  // Game server: "code" (-1 when absent).
  int Code() const;
  const nlohmann::json& Data() const;
};

}  // namespace qm
