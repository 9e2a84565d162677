#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <string_view>

namespace qm::sandbox {

// The game server's reply envelope {"code", "time", "message", "error", "data"}, as JSON or,
// when the request asked with gz_compress=1, as Base64 of the zlib-packed JSON.
class GameServerReply {
 public:
  enum Code : int {
    SUCC = 0,
    SIGN_ERROR = 1099,
    COMMON_ERROR = 20001,
  };

  static void Ok(httplib::Response& res, nlohmann::ordered_json data, bool packed);
  static void Error(httplib::Response& res, Code code, std::string_view message, bool packed, int httpStatus = 200);

 private:
  static void Send(httplib::Response& res, const nlohmann::ordered_json& reply, bool packed);
};

}  // namespace qm::sandbox
