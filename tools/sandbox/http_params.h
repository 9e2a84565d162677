#pragma once

#include "wire_params.h"

#include <httplib.h>

#include <optional>

namespace qm::sandbox {

// Reads a request's parameters the way the clients put them on the wire.
class HttpParams {
 public:
  // The query string of the request line. The clients escape only "&" (as %26); escapes are
  // decoded and "+" stays "+".
  static WireParams FromQueryString(const httplib::Request& req);
  // The fields of a form POST, URL-encoded or multipart; nothing when the body is another kind.
  static std::optional<WireParams> FromForm(const httplib::Request& req);
  static bool IsJson(const httplib::Request& req);
};

}  // namespace qm::sandbox
