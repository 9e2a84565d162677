/*
 * Sends requests to the game server and turns each reply into a Response for the request's
 * callback. Post and Get check a request and pass it to the dispatcher's Accept, which then calls
 * BuildCall for each attempt and DoResponse for its reply. DoResponse frees the API name, has the
 * reply checked, unpacked and parsed, and lets the rule table decide who hears of the code and
 * whether the attempt is over. _Awake has to run before the first reply, because it registers the
 * parsers.
 */
#include "net/game/api_http_manager.h"

#include "net/common/charge_hub_link.h"
#include "net/common/http_helper.h"
#include "net/common/json_helper.h"
#include "net/common/waiting_overlay_link.h"
#include "net/game/client_device.h"
#include "net/game/response.h"
#include "net/game/response_parser.h"
#include "net/util/aes_utils.h"
#include "net/util/debug_log.h"
#include "net/util/helper_funcs.h"
#include "net/util/utf8_text.h"

namespace qm {
namespace {

// Finished shares the Error fallback just to complete the switch; DoResponse asks for a code only
// when the outcome is something else.
int32_t OutcomeCode(HttpOutcome outcome) {
  switch (outcome) {
    case HttpOutcome::Aborted: return static_cast<int32_t>(HttpRespCode::Aborted);
    case HttpOutcome::ConnectionTimedOut: return static_cast<int32_t>(HttpRespCode::ConnectionTimedOut);
    case HttpOutcome::TimedOut: return static_cast<int32_t>(HttpRespCode::TimedOut);
    case HttpOutcome::Finished:
    case HttpOutcome::Error: break;
  }
  return static_cast<int32_t>(HttpRespCode::Error);
}

// Builds a plain Response, not the API's own record type, so a callback must look at the code
// before treating the result as that record.
std::unique_ptr<Response> Failure(HttpRespCode code, std::string error) {
  auto response = std::make_unique<Response>();
  response->code = static_cast<int32_t>(code);
  response->error = std::move(error);
  return response;
}

// The reply's text, unpacked when the request asks for packed replies and the text is not JSON
// already (empty when it cannot be unpacked).
std::string ReplyText(const HttpRequest& request, const HttpReply& reply) {
  // One '{' anywhere marks the text as plain JSON, so a zip request answered with {"code":1} skips
  // unpacking. kMaxUnpackedBytes is handed over as the limit on the unpacked size.
  std::string text = Utf8Text::Decode(reply.body);
  if (request.zip && text.find('{') == std::string::npos)
    text = HelperFuncs::ZipDecompress(text, ApiHttpManager::kMaxUnpackedBytes);
  if (request.needLog >= 1) {
    DebugLog::Log(
        DebugLog::Wrap(DebugLog::HttpResponse, "api=" + request.api + " text=" + HTTPHelper::LogExcerpt(text)));
  }
  return text;
}

// The record the API's parser reads from `text`, or the failure that says why there is none.
std::unique_ptr<Response> ParseReply(const std::string& api, const std::string& text) {
  // The result is never null, and DoResponse dereferences it without a check: a missing parser, a
  // throwing parser and a parser returning null each become a Failure record.
  const ResponseParser::Parser* parser = ResponseParser::ToObjectEx(api);
  if (!parser) return Failure(HttpRespCode::SerializeFail, "[" + api + "]: error=未注册解析器");
  std::unique_ptr<Response> response;
  try {
    response = (*parser)(api, text);
  } catch (const std::exception& e) {
    return Failure(HttpRespCode::SerializeFail,
                   "[" + api + "]: error=" + e.what() + ", json=" + HTTPHelper::LogExcerpt(text));
  }
  if (!response) return Failure(HttpRespCode::SerializeFailEx, "[" + api + "]");
  return response;
}

// What the client does with a result code: who hears of it, what the log says, and whether the
// attempt is over (a code that is not is retried while attempts remain).
enum class Tell {
  Caller,
  CallerOnce,  // unless a later attempt will report instead
  NoticeApis,  // only the APIs that ask for the stop notice
  Nobody,
};
enum class Trace { Nothing, ServerError, SignatureError, ClientError, Unknown };
struct CodeRule {
  HttpRespCode code;
  Tell tell;
  Trace trace;
  bool over;
};
// The first matching row wins, so a code belongs here once. CallerOnce goes with over=false in
// every row: a report may be withheld only where a later attempt can still make it. The transport
// codes at the end matter only when a parsed record carries them, since DoResponse answers
// unfinished outcomes before the table is used.
constexpr CodeRule kCodeRules[] = {
    {HttpRespCode::Succ, Tell::Caller, Trace::Nothing, true},
    {HttpRespCode::ReLogin, Tell::Caller, Trace::Nothing, true},
    {HttpRespCode::Black, Tell::Caller, Trace::Nothing, true},
    {HttpRespCode::Frozen, Tell::Caller, Trace::Nothing, true},
    {HttpRespCode::CommonErrorCode, Tell::Caller, Trace::Nothing, true},
    {HttpRespCode::ServerError, Tell::Caller, Trace::ServerError, true},
    {HttpRespCode::SignError, Tell::Caller, Trace::SignatureError, true},
    {HttpRespCode::WillStopServer, Tell::NoticeApis, Trace::Nothing, true},
    {HttpRespCode::WithdrawCannotBeCancelled, Tell::Nobody, Trace::Nothing, true},
    {HttpRespCode::ServerStopped, Tell::Nobody, Trace::Nothing, true},
    {HttpRespCode::LimitLogin, Tell::Nobody, Trace::Nothing, true},
    {HttpRespCode::NoAccount, Tell::Nobody, Trace::Nothing, true},
    {HttpRespCode::SerializeFail, Tell::CallerOnce, Trace::ClientError, false},
    {HttpRespCode::UnZipFail, Tell::CallerOnce, Trace::ClientError, false},
    {HttpRespCode::HttpStatusFail, Tell::CallerOnce, Trace::ClientError, false},
    {HttpRespCode::SerializeFailEx, Tell::CallerOnce, Trace::Nothing, false},
    {HttpRespCode::Queued, Tell::CallerOnce, Trace::Nothing, false},
    {HttpRespCode::Processing, Tell::CallerOnce, Trace::Nothing, false},
    {HttpRespCode::Initial, Tell::CallerOnce, Trace::Nothing, false},
    {HttpRespCode::Error, Tell::CallerOnce, Trace::Nothing, false},
    {HttpRespCode::Aborted, Tell::CallerOnce, Trace::Nothing, false},
    {HttpRespCode::ConnectionTimedOut, Tell::CallerOnce, Trace::Nothing, false},
    {HttpRespCode::TimedOut, Tell::CallerOnce, Trace::Nothing, false},
};

// A code of no rule reaches the caller, traced in full.
CodeRule RuleFor(int32_t code) {
  // Compared as integers, since a server can send a number that has no row. Such a code counts as
  // over and is not retried.
  for (const CodeRule& rule : kCodeRules)
    if (static_cast<int32_t>(rule.code) == code) return rule;
  return {HttpRespCode(code), Tell::Caller, Trace::Unknown, true};
}

void TraceCode(Trace trace, const HttpRequest& request, const Response& response, std::string_view text) {
  // A lambda, so that the excerpt is built only in the two cases that log it.
  const auto fields = [&] {
    return "code=" + std::to_string(response.code) + " api=" + request.api + " json=" + HTTPHelper::LogExcerpt(text);
  };
  switch (trace) {
    case Trace::Nothing: break;
    case Trace::ServerError:
      DebugLog::LogWarning(
          DebugLog::Wrap(DebugLog::HttpWarning, "the server reports an error [服务器错误：" + fields() + "]"));
      break;
    case Trace::SignatureError:
      DebugLog::LogError(DebugLog::Wrap(DebugLog::HttpError,
                                        "the server rejects the request's signature [签名错误：" + fields() + "]"));
      break;
    // The error text is enough here: the failures built in ReadReply and ParseReply already put
    // the API name in it.
    case Trace::ClientError: DebugLog::LogWarning(DebugLog::Wrap(DebugLog::HttpWarning, response.error)); break;
    case Trace::Unknown:
      DebugLog::Log(
          DebugLog::Wrap(DebugLog::HttpResponse, "api=" + request.api + " code=" + std::to_string(response.code) +
                                                     " message=" + response.message + " error=" + response.error +
                                                     " json=" + HTTPHelper::LogExcerpt(text)));
      break;
  }
}

}  // namespace

void ApiHttpManager::_Awake() {
  ResponseParser::RegisterDefaults();
  headers = {{kEngineVersionHeader, ClientDevice::EngineVersion()},
             {"AppVer", ClientDevice::AppVersion()},
             {"AppPlatform", ClientDevice::PlatformName()}};
  // Called for its side effect of filling GSAPIURL if a hub is already linked; if not, BuildCall
  // tries again with each attempt.
  BaseUrl();
}

// Fills the address on first success and keeps it, so a later change of the hub's root is not
// followed. With root R and API "login", CallFor ends up with R/api/login.
const std::string& ApiHttpManager::BaseUrl() {
  if (GSAPIURL.empty()) {
    const ChargeHubLink* hub = ChargeHubLink::Linked();
    if (hub && !hub->ServerRoot().empty()) GSAPIURL = hub->ServerRoot() + "/api";
  }
  return GSAPIURL;
}

// A request that fails the check is destroyed here without its OnResult being called. One that
// passes becomes shared, as the routine and the HTTP callback both hold it.
void ApiHttpManager::Post(std::unique_ptr<HttpRequest> request) {
  if (Sendable(request.get())) Instance->_Post(std::move(request));
}

void ApiHttpManager::Get(std::unique_ptr<HttpRequest> request) {
  if (Sendable(request.get())) Instance->_Get(std::move(request));
}

// The null test comes first because the warnings read the API name; the Instance test must stay
// too, because Post and Get dereference Instance right after a true result.
bool ApiHttpManager::Sendable(const HttpRequest* request) {
  if (!request) return false;
  if (!request->doWithNoToken) {
    DebugLog::LogWarning(request->api + ": not sent, it needs a login token and the game has none");
    return false;
  }
  if (!Instance) {
    DebugLog::LogWarning(request->api + ": not sent, no game-server client is running");
    return false;
  }
  return true;
}

void ApiHttpManager::_Post(std::shared_ptr<HttpRequest> request) { Accept(std::move(request)); }

void ApiHttpManager::_Get(std::shared_ptr<HttpRequest> request) {
  // Set only once accepted: a dropped duplicate is left as it was.
  if (IsInFlight(request->api) && !request->waitForTurn) return;
  // Must precede Accept: CallFor and LogCall read the flag when the attempt is built, which Accept
  // may start.
  request->isGet = true;
  Accept(std::move(request));
}

// Gives the body of a raw-data POST; CallFor does not ask for it on a GET or a form POST, so
// isEncrypt has no effect there. Returns nothing when encryption or compression fails, and the
// request is then refused instead of going out in plain text.
std::optional<std::string> ApiHttpManager::CheckUseEncryptData(HttpRequest& request) {
  std::string body = request.GenPostJsonData();
  const ChargeHubLink* hub = ChargeHubLink::Linked();
  if (!hub || !hub->IsOpenMessageEncrypt() || !request.isEncrypt) return body;
  const std::optional<std::string> cipher = AESUtils::AESEncrypt(hub->MessageEncryptKey(), body);
  if (!cipher) return std::nullopt;
  HttpRequest::EncryptedEnvelope envelope;
  envelope.encrypted = HelperFuncs::ZipCompress(*cipher);
  if (envelope.encrypted.empty()) return std::nullopt;
  envelope.timestamp = request.GetParamTimeStamp();
  // Comes after the other two fields are set, since it receives the whole envelope, and the
  // signature is read back from it below.
  request.GenEncryptSignature(envelope);
  Json json = Json::object();
  json["encrypted"] = envelope.encrypted;
  json["timestamp"] = envelope.timestamp;
  json["signature"] = envelope.signature;
  return JsonHelper::Dump(json);
}

void ApiHttpManager::SetDefHeaders(HttpCall& call) const {
  for (const auto& [name, value] : headers) call.AddHeader(name, value);
}

void ApiHttpManager::ShowWaittingUI(const HttpRequest& request) {
  WaitingOverlayLink::ShowFor(request.waitName, request.waitParent, request.waitParentEx, request.waitDesc);
}

// Passes the same waitName and waitParentEx as the show did; changing either while the request
// runs would leave its wait open.
void ApiHttpManager::HideWaittingUI(const HttpRequest& request) {
  WaitingOverlayLink::HideFor(request.waitName, request.waitParentEx);
}

void ApiHttpManager::SendClientLogError(std::string_view info, int32_t /*number*/) { DebugLog::LogWarning(info); }

// Runs once per attempt, so a retry builds its body and reads the headers again. An empty result
// makes the dispatcher call Refuse and give up without a retry.
std::optional<HttpCall> ApiHttpManager::BuildCall(HttpRequest& request, std::string& problem) {
  const auto body = [&] {
    std::optional<std::string> json = CheckUseEncryptData(request);
    // The leading space matches the texts of ParamList::Problem, because Refuse appends the
    // problem directly after its colon.
    if (!json) problem = " error:the body cannot be encrypted";
    return json;
  };
  std::optional<HttpCall> call = CallFor(request, BaseUrl(), body, problem);
  if (!call) return call;
  SetDefHeaders(*call);
  if (request.needLog >= 1) LogCall(request);
  return call;
}

void ApiHttpManager::Refuse(HttpRequest& request, std::string_view problem) {
  std::string error = "[" + request.api + "]: error=refused before sending:";
  error.append(problem);
  DebugLog::LogError(DebugLog::Wrap(DebugLog::HttpError, error));
  // Uses Deliver, not DeliverFailure: a request with repeat 3 still has 2 left here, yet no retry
  // follows, so CallOnceWhenError would silence the only report.
  Deliver(request, *Failure(HttpRespCode::Error, std::move(error)));
}

void ApiHttpManager::Deliver(HttpRequest& request, const Response& response) {
  if (request.OnResult) request.OnResult(response);
}

// The dispatcher lowers repeat before sending, so it counts the attempts still to come. With
// repeat 3 and CallOnceWhenError, failures at 2 and 1 stay silent and the one at 0 is reported;
// without the flag all three are.
void ApiHttpManager::DeliverFailure(HttpRequest& request, const Response& response) {
  if (request.CallOnceWhenError && request.repeat > 0) return;
  Deliver(request, response);
}

// Leaves `text` empty on a bad HTTP status, so the trace then has no body to show.
std::unique_ptr<Response> ApiHttpManager::ReadReply(HttpRequest& request, const HttpReply& reply, std::string& text) {
  if (!reply.StatusIsSuccess()) {
    return Failure(HttpRespCode::HttpStatusFail, "[" + request.api + "]: error=" + HTTPHelper::StatusErrorText(reply));
  }
  text = ReplyText(request, reply);
  // Any empty text ends here, even when the request did not ask for packed replies.
  if (text.empty()) return Failure(HttpRespCode::UnZipFail, "[" + request.api + "]: error=解压 http text 失败");
  return ParseReply(request.api, text);
}

bool ApiHttpManager::DoResponse(HttpRequest& request, const HttpReply& reply) {
  // Freed before any callback runs, so the callback can send the same API again, and NextInTurn
  // can start a waiting request. A retry puts the name back itself.
  uniqueAPIs.erase(request.api);
  // Returning true ends the request even after a transport failure: no callback, no retry.
  if (noHandleResponseAPIs.contains(request.api)) return true;
  if (reply.outcome != HttpOutcome::Finished) {
    const std::string error = HTTPHelper::RequestErrorText(reply);
    DebugLog::LogWarning(DebugLog::Wrap(DebugLog::HttpWarning, "api=" + request.api + " " + error));
    DeliverFailure(request, *Failure(HttpRespCode(OutcomeCode(reply.outcome)), error));
    // Not handled, so the dispatcher retries while attempts remain and MayRetry agrees.
    return false;
  }
  std::string text;
  const std::unique_ptr<Response> response = ReadReply(request, reply, text);
  return ApplyCode(request, *response, text);
}

bool ApiHttpManager::ApplyCode(HttpRequest& request, const Response& response, std::string_view text) {
  const CodeRule rule = RuleFor(response.code);
  // Traced before delivery, so the log line precedes whatever the callback does.
  TraceCode(rule.trace, request, response, text);
  switch (rule.tell) {
    case Tell::Caller: Deliver(request, response); break;
    case Tell::CallerOnce: DeliverFailure(request, response); break;
    case Tell::NoticeApis:
      if (callbackPopupNoticeAPIs.contains(request.api)) Deliver(request, response);
      break;
    case Tell::Nobody: break;
  }
  // Independent of who was told: a Nobody code such as ServerStopped ends the request without a
  // callback.
  return rule.over;
}

}  // namespace qm
