/*
 * Reads and writes the shared reply envelope and words its errors for logs and for the player.
 * Failures found on the client take the same form as server errors, so callers need only one path
 * for both.
 */
#include "net/paycenter/pay_center_response.h"

#include "net/common/json_helper.h"
#include "net/util/debug_log.h"

namespace qm {

QM_JSON_RECORD(PayCenterResponse, info, status, error)

std::string PayCenterResponse::ErrorString() const {
  if (!error) return {};
  return "error_code=" + std::to_string(error->error_code) + ",error_msg=" + error->error_msg;
}

std::string PayCenterResponse::ErrorStringToUser() const {
  // An error whose message speaks of success would mislead the player, so it gets the generic
  // text, as does a missing error.
  if (!error || error->error_msg.find("Request Successfully") != std::string::npos) return "Charge Failed";
  // An error without its own words still tells the player the charge did not go through.
  return error->error_msg.empty() ? std::string("Charge Failed") : error->error_msg;
}

PayCenterResponse::Error PayCenterResponse::Unreadable(std::string_view reason) {
  Error error{0, "the reply cannot be read: " + std::string(reason)};
  DebugLog::LogWarning(DebugLog::Wrap(DebugLog::HttpWarning, "payment center: " + error.error_msg));
  return error;
}

std::string PayCenterResponse::ToJson() const { return JsonHelper::ToJson(*this); }

// Status 0 makes IsFailed true once this is parsed, and ErrorString then gives
// "error_code=0,error_msg=" followed by the message.
std::string PayCenterResponse::FailureText(std::string_view message) {
  Json error = Json::object();
  error["error_code"] = 0;
  error["error_msg"] = message;
  Json reply = Json::object();
  reply["info"] = "";
  reply["status"] = 0;
  reply["error"] = std::move(error);
  return JsonHelper::Dump(reply);
}

}  // namespace qm
