/*
 * Wraps results and refusals in the reply envelope and writes it as JSON. A refusal goes out with
 * HTTP 200 unless the caller passes another status, so clients must read `status` in the body;
 * refusals are also logged here.
 */
#include "pay_center_reply.h"

#include "json_text.h"
#include "sandbox_log.h"

namespace qm::sandbox {

void PayCenterReply::Ok(httplib::Response& res, nlohmann::ordered_json data) {
  nlohmann::ordered_json reply;
  reply["info"] = "";
  reply["status"] = 1;
  reply["data"] = std::move(data);
  res.status = 200;
  res.set_content(JsonText::Dump(reply), "application/json");
}

void PayCenterReply::Error(httplib::Response& res, Code code, std::string_view message, nlohmann::ordered_json data,
                           int httpStatus) {
  nlohmann::ordered_json reply;
  reply["info"] = "";
  reply["status"] = 0;
  reply["error"] = {{"error_code", static_cast<int>(code)}, {"error_msg", message}};
  // With null the key is left out altogether, not sent as "data": null.
  if (!data.is_null()) {
    reply["data"] = std::move(data);
  }
  res.status = httpStatus;
  res.set_content(JsonText::Dump(reply), "application/json");
  SandboxLog::Info("payment center error_code=" + std::to_string(code) + " " + std::string(message));
}

}  // namespace qm::sandbox
