/*
 * Builds the game server's reply envelope and writes it to the response. Ok and Error fill in the
 * members and the HTTP status, and Send turns the result into text, packed or plain.
 */
#include "game_server_reply.h"

#include "base64.h"
#include "json_text.h"
#include "sandbox_log.h"
#include "zlib_codec.h"

#include <ctime>

namespace qm::sandbox {

void GameServerReply::Ok(httplib::Response& res, nlohmann::ordered_json data, bool packed) {
  nlohmann::ordered_json reply;
  reply["code"] = static_cast<int>(SUCC);
  reply["time"] = static_cast<int64_t>(std::time(nullptr));
  reply["message"] = "";
  reply["error"] = "";
  reply["data"] = std::move(data);
  res.status = 200;
  Send(res, reply, packed);
}

// The message goes into both text members, and there is no "data" member, so a client must look at
// the code before reading data.
void GameServerReply::Error(httplib::Response& res, Code code, std::string_view message, bool packed, int httpStatus) {
  nlohmann::ordered_json reply;
  reply["code"] = static_cast<int>(code);
  reply["time"] = static_cast<int64_t>(std::time(nullptr));
  reply["message"] = message;
  reply["error"] = message;
  res.status = httpStatus;
  Send(res, reply, packed);
  SandboxLog::Info("game server error code=" + std::to_string(code) + " " + std::string(message));
}

void GameServerReply::Send(httplib::Response& res, const nlohmann::ordered_json& reply, bool packed) {
  const std::string text = JsonText::Dump(reply);
  if (packed) {
    // Deflate yields raw bytes, so Base64 comes second to make them text. The result is no longer
    // JSON, hence the other content type.
    res.set_content(Base64::Encode(ZlibCodec::Deflate(text)), "text/plain");
  } else {
    res.set_content(text, "application/json");
  }
}

}  // namespace qm::sandbox
