#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <string_view>

namespace qm::sandbox {

// The payment center's reply envelope: {"info": "", "status": 1, "data": ...} on success,
// {"info": "", "status": 0, "error": {"error_code": N, "error_msg": "..."}} on failure.
class PayCenterReply {
 public:
  enum Code : int {
    MISSING_PARAMETER = 4000,
    BAD_SIGNATURE = 4001,
    NONCE_USED = 4002,
    STALE_TIMESTAMP = 4003,
    UNKNOWN_ORDER = 4004,
    UNKNOWN_APP_KEY = 4005,
    CARD_DECLINED = 4010,
    UNKNOWN_API = 4040,
    UNSUPPORTED_BODY = 4150,
  };

  static void Ok(httplib::Response& res, nlohmann::ordered_json data);
  // `data` (when not null) goes along, for instance the order a declined card left behind.
  static void Error(httplib::Response& res, Code code, std::string_view message, nlohmann::ordered_json data = nullptr,
                    int httpStatus = 200);
};

}  // namespace qm::sandbox
