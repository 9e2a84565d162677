/*
 * Maps the card-launch reply to JSON and turns its encrypted helpers into page scripts.
 * HelperToJavaScript walks the helpers in order, splits each content at its "#" and deciphers the
 * second part with the application secret.
 */
#include "net/paycenter/launch_credit_card_response.h"

#include <algorithm>

#include "net/common/charge_hub_link.h"
#include "net/common/json_helper.h"
#include "net/util/aes_tool.h"
#include "net/util/debug_log.h"

namespace qm {

QM_JSON_RECORD(LaunchCreditCardResponse::Helper, sub_string, content)
QM_JSON_RECORD(LaunchCreditCardResponse::Data, step, order_no, app_order_id, url, status, monitor, fields, request_id,
               helpers)
QM_JSON_DERIVED_RECORD(LaunchCreditCardResponse, PayCenterResponse, data)

std::optional<std::vector<JavaScript>> LaunchCreditCardResponse::Data::HelperToJavaScript() const {
  std::vector<JavaScript> scripts;
  // An empty list is a valid answer, distinct from nullopt, which reports a failure.
  if (helpers.empty()) return scripts;
  const ChargeHubLink* hub = ChargeHubLink::Linked();
  const std::string secret = hub ? hub->PayCenterAppSecret() : std::string();
  for (const Helper& helper : helpers) {
    if (helper.sub_string.empty() || helper.content.empty()) continue;
    // Exactly one '#' must be present: "iv#abc" goes on, while "ivabc" and "iv#a#b" are skipped.
    if (std::count(helper.content.begin(), helper.content.end(), '#') != 1) continue;
    const size_t mark = helper.content.find('#');
    const AESTool tool(secret, helper.content.substr(0, mark), CipherMode::CBC, PaddingMode::PKCS7);
    std::optional<std::string> script = tool.Decipher(std::string_view(helper.content).substr(mark + 1));
    if (!script) {
      DebugLog::LogError(std::string(DebugLog::HttpError) + "HelperToJavaScript: the script for " + helper.sub_string +
                         " cannot be deciphered" + std::string(DebugLog::End));
      // Scripts deciphered so far are dropped too, so a failure does not hand the caller a partial
      // set.
      return std::nullopt;
    }
    scripts.push_back(JavaScript{helper.sub_string, std::move(*script)});
  }
  return scripts;
}

}  // namespace qm
