/*
 * Builds and signs the parameters of a payment-center call. The constructor adds the identifying
 * parameters; GenGetParams, SetRequestFields and GenPostJsonData each refresh the timestamp, sign,
 * and return or fill their own form of the request. Other parameters must be added before one of
 * these runs, since the signature would not cover a later change.
 */
#include "net/paycenter/pay_center_request.h"

#include "net/common/charge_hub_link.h"
#include "net/common/json_helper.h"
#include "net/paycenter/pay_center_http_manager.h"
#include "net/util/debug_log.h"
#include "net/util/helper_funcs.h"
#include "net/util/server_time_tool.h"

namespace qm {

PayCenterRequest::PayCenterRequest(ResultCallback onResult) : PayCenterRequest(std::move(onResult), std::string()) {}

PayCenterRequest::PayCenterRequest(ResultCallback onResult, std::string apiPath)
    : OnResult(std::move(onResult)), api(std::move(apiPath)) {
  const ChargeHubLink* hub = ChargeHubLink::Linked();
  // Created once per request object, so a retry carries the same nonce with a new timestamp.
  AddParam("nonce", CreateNoncestr());
  AddParam("app_key", hub ? hub->PayCenterAppKey() : std::string());
  AddParam("app_user_id", HelperFuncs::GetUserId());
}

void PayCenterRequest::SetWaitName(std::string_view name) {
  _waitName = "PayC_";
  _waitName.append(name);
}

std::string PayCenterRequest::CreateNoncestr() {
  // The nonce must never repeat, also not across runs replayed from the same seed, so it comes
  // from the cryptographic source rather than the shared (seedable) generator; that source
  // draws from the same characters.
  return HelperFuncs::CreateRandomIds(kNonceLength);
}

void PayCenterRequest::AutoTimestampParam() {
  const int32_t now = ServerTimeTool::ServerTimeSpanSecondsInt32();
  // On a retry the previous attempt's value is overwritten, which avoids a second "timestamp"
  // entry.
  if (ParamValue* timestamp = Params.Find("timestamp")) {
    *timestamp = now;
  } else {
    AddParam("timestamp", now);
  }
}

void PayCenterRequest::GenSignature() {
  // The signed text depends on the order of the parameters, so they are sorted first. This
  // reorders Params itself, not a copy.
  Params.SortByKey();
  std::string text;
  for (const ParamList::Item& item : Params.Items()) {
    // Key and value are encoded separately and joined without a separator: key "a" with value "1"
    // adds "YQ==MQ==&". The secret follows the last "&".
    text.append(HelperFuncs::StringToBase64String(item.first));
    text.append(HelperFuncs::StringToBase64String(item.second.Text()));
    text.push_back('&');
  }
  const ChargeHubLink* hub = ChargeHubLink::Linked();
  if (hub) text.append(hub->PayCenterAppSecret());
  signature = HelperFuncs::GetMD5x2(text);
  DebugLog::Log(std::string(DebugLog::HttpRequest)
                    .append("GenSignature api=")
                    .append(api)
                    .append(" signature=")
                    .append(signature)
                    .append(DebugLog::End));
}

std::string PayCenterRequest::GenGetParams() {
  // The timestamp comes before the signature, which has to cover it. AppendQuery then writes the
  // parameters in the order that signing left them in.
  AutoTimestampParam();
  GenSignature();
  std::string query(SignatureName);
  query.push_back('=');
  query.append(signature);
  Params.AppendQuery(query);
  return query;
}

void PayCenterRequest::SetRequestFields(HttpCall& call) {
  AutoTimestampParam();
  Params.AddFormFields(call, "SetRequestFields", api);
  GenSignature();
  // The signature goes into the call and not into Params; otherwise the next attempt would sign
  // the old signature as a parameter.
  call.AddField(std::string(SignatureName), signature);
}

std::string PayCenterRequest::GenPostJsonData() {
  AutoTimestampParam();
  Json body = Json::object();
  for (const ParamList::Item& item : Params.Items()) {
    if (!ParamList::Sendable(item, "GenPostJsonData", api)) continue;
    std::visit(
        [&](const auto& value) {
          // A parameter without a value holds monostate and is left out. The others keep their C++
          // type, so an integer becomes a JSON number, not a text.
          if constexpr (!std::is_same_v<std::decay_t<decltype(value)>, std::monostate>) body[item.first] = value;
        },
        item.second.Get());
  }
  GenSignature();
  body[std::string(SignatureName)] = signature;
  return JsonHelper::Dump(body);
}

void PayCenterRequest::Post(std::unique_ptr<PayCenterRequest> request) {
  PayCenterHttpManager::Post(std::move(request));
}

void PayCenterRequest::Get(std::unique_ptr<PayCenterRequest> request) { PayCenterHttpManager::Get(std::move(request)); }

}  // namespace qm
