/*
 * Carries payment requests from the static entry points to the running dispatcher instance and
 * turns each outcome into something the caller can handle. Post and Get pass ownership to Accept;
 * BuildCall then makes the HTTP call against the base URL, and DoResponse sorts the reply. A
 * refused request or a failed HTTP status reaches OnResult as failure JSON, while a transport
 * failure never does.
 */
#include "net/paycenter/pay_center_http_manager.h"

#include "net/common/charge_hub_link.h"
#include "net/common/http_helper.h"
#include "net/common/waiting_overlay_link.h"
#include "net/paycenter/pay_center_response.h"
#include "net/util/debug_log.h"
#include "net/util/utf8_text.h"

namespace qm {

const std::string& PayCenterHttpManager::BaseUrl() {
  // An empty root is not cached: until the hub knows one this returns an empty string, and the
  // next call asks again. Once set, a later change of the root has no effect.
  if (APIURL.empty()) {
    const ChargeHubLink* hub = ChargeHubLink::Linked();
    if (hub && !hub->ServerRoot().empty()) APIURL = hub->ServerRoot() + "/api/v1";
  }
  return APIURL;
}

void PayCenterHttpManager::Post(std::unique_ptr<PayCenterRequest> request) {
  if (!request || !Instance) return;
  Instance->Accept(std::move(request));
}

bool PayCenterHttpManager::WouldSend(const PayCenterRequest& request) {
  return Instance && Instance->IsActive() && (!Instance->IsInFlight(request.api) || request.waitForTurn);
}

void PayCenterHttpManager::Get(std::unique_ptr<PayCenterRequest> request) {
  if (!request || !Instance || (Instance->IsInFlight(request->api) && !request->waitForTurn)) return;
  // Must be set before Accept, since ownership of the request is gone afterwards.
  request->isGet = true;
  Instance->Accept(std::move(request));
}

std::optional<HttpCall> PayCenterHttpManager::BuildCall(PayCenterRequest& request, std::string& problem) {
  std::optional<HttpCall> call = CallFor(
      request, BaseUrl(), [&] { return std::optional<std::string>(request.GenPostJsonData()); }, problem);
  if (call) LogCall(request);
  return call;
}

void PayCenterHttpManager::Refuse(PayCenterRequest& request, std::string_view problem) {
  std::string error = "[" + request.api + "]: refused before sending:";
  error.append(problem);
  DebugLog::LogError(DebugLog::Wrap(DebugLog::HttpError, error));
  // The reason is wrapped in the reply's own JSON shape, so the caller parses it like a server
  // answer; OnUnreachable is not called here.
  if (request.OnResult) request.OnResult(PayCenterResponse::FailureText(error));
}

bool PayCenterHttpManager::DoResponse(PayCenterRequest& request, const HttpReply& reply) {
  // Removed before any callback runs, so a callback that starts the same API again no longer finds
  // it listed.
  uniqueAPIs.erase(request.api);
  if (reply.outcome != HttpOutcome::Finished) {
    DebugLog::LogWarning(
        DebugLog::Wrap(DebugLog::HttpWarning, "api=" + request.api + " " + HTTPHelper::RequestErrorText(reply)));
    // The last attempt: the caller learns that the server could not be reached.
    if (request.repeat <= 0 && request.OnUnreachable) request.OnUnreachable();
    // False stands for an attempt without an HTTP answer; OnResult has not been called.
    return false;
  }
  if (reply.StatusIsSuccess()) {
    const std::string text = Utf8Text::Decode(reply.body);
    DebugLog::Log(
        DebugLog::Wrap(DebugLog::HttpResponse, "api=" + request.api + " text=" + HTTPHelper::LogExcerpt(text)));
    if (request.OnResult) request.OnResult(text);
    return true;
  }
  // The server did answer, so this returns true: a 500, for example, gives OnResult a failure text
  // with status 0.
  const std::string error = HTTPHelper::StatusErrorText(reply);
  if (request.OnResult) request.OnResult(PayCenterResponse::FailureText(error));
  DebugLog::LogWarning(DebugLog::Wrap(DebugLog::HttpWarning, "api=" + request.api + " " + error));
  return true;
}

void PayCenterHttpManager::ShowWait(const PayCenterRequest& request) {
  WaitingOverlayLink::ShowFor(request.waitName(), request.waitParent, request.waitParentEx, request.waitDesc);
}

void PayCenterHttpManager::HideWait(const PayCenterRequest& request) {
  WaitingOverlayLink::HideFor(request.waitName(), request.waitParentEx);
}

}  // namespace qm
