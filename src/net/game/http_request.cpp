/*
 * Prepares a request's params for sending and signs them. The query string, the JSON body and the
 * form fields each settle the timestamp first and then call GenSignature, which leaves its result
 * in signatured for them to add. Later param changes would not be covered by that signature.
 * Problem must pass first, because the encrypted envelope counts on a whole-number timestamp.
 */
#include "net/game/http_request.h"

#include <cctype>
#include <charconv>
#include <ctime>

#include "net/common/charge_hub_link.h"
#include "net/common/json_helper.h"
#include "net/game/api_http_manager.h"
#include "net/game/client_device.h"
#include "net/util/debug_log.h"
#include "net/util/helper_funcs.h"
#include "net/util/server_time_tool.h"

namespace qm {
namespace {

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Gives a value only if it fits 32 bits exactly: the text "12" gives 12, while "12x", " 12" and an
// empty text give none, as does a 64-bit 3000000000.
std::optional<int32_t> WholeNumber(const ParamValue& value) {
  const ParamValue::Value& v = value.Get();
  if (const auto* n = std::get_if<int32_t>(&v)) return *n;
  if (const auto* n = std::get_if<int64_t>(&v)) {
    if (*n < INT32_MIN || *n > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(*n);
  }
  if (const auto* text = std::get_if<std::string>(&v)) {
    int32_t n = 0;
    const char* end = text->data() + text->size();
    const auto [ptr, ec] = std::from_chars(text->data(), end, n);
    if (ec == std::errc() && ptr == end && !text->empty()) return n;
  }
  return std::nullopt;
}

}  // namespace

HttpRequest::HttpRequest(ResultCallback onResult) : OnResult(std::move(onResult)) {}

HttpRequest::HttpRequest(ResultCallback onResult, std::string apiPath)
    : OnResult(std::move(onResult)), api(std::move(apiPath)) {}

std::string HttpRequest::SigningKey() {
  const ChargeHubLink* hub = ChargeHubLink::Linked();
  return hub ? hub->AuthKey() : std::string();
}

void HttpRequest::UseEncrypt() {
  isEncrypt = true;
  // BuildCall reaches the encryption step only through the raw JSON path.
  useRawData = true;
}

void HttpRequest::UseGZipCompress() {
  // ReadReply unpacks only when zip is set, so the flag and the param go together.
  zip = true;
  AddParam("gz_compress", 1);
}

void HttpRequest::AddLoginParams(std::string_view distinct_id) {
  AddParam("timezone", crackTimezone());
  AddParam("language", std::string(crackCommon) + ClientDevice::SystemLanguageName());
  AddParam("distinct_id", distinct_id);
}

void HttpRequest::AutoTimestampParam() {
  ParamValue* timestamp = Params.Find("timestamp");
  // A missing timestamp is added even after updateTimestamp is cleared; an existing one is
  // refreshed unless it was pinned, so a request built again carries a new time.
  if (!timestamp) {
    AddParam("timestamp", ServerTimeTool::ServerTimeSpanSecondsInt32());
  } else if (updateTimestamp) {
    *timestamp = ServerTimeTool::ServerTimeSpanSecondsInt32();
  }
}

void HttpRequest::SetNotUpdateTimestamp(int32_t timestamp) {
  updateTimestamp = false;
  AddParam("timestamp", timestamp);
}

int32_t HttpRequest::GetParamTimeStamp() const {
  if (const ParamValue* timestamp = Params.Find("timestamp")) {
    if (const std::optional<int32_t> seconds = WholeNumber(*timestamp)) return *seconds;
    DebugLog::LogError("GetParamTimeStamp api=" + api + ": the timestamp is not a whole number");
  }
  return ServerTimeTool::ServerTimeSpanSecondsInt32();
}

void HttpRequest::GenSignature() {
  // Sorting makes the signed text independent of insertion order: b=2 and a=1 give "a=1&b=2", with
  // the token in front when needed and the signing key at the end. Params itself stays sorted
  // afterwards.
  Params.SortByKey();
  std::string text;
  bool first = true;
  for (const ParamList::Item& item : Params.Items()) {
    if (item.first == "file") continue;
    if (!first) text.push_back('&');
    first = false;
    text.append(item.first).push_back('=');
    const std::string value = item.second.Text();
    // In a GET, "x&y" in a picture param is signed as "x%26y"; in other cases the raw text is
    // signed.
    if (isGet && item.first.find("picture") != std::string::npos) {
      for (const char c : value) {
        if (c == '&') {
          text.append("%26");
        } else {
          text.push_back(c);
        }
      }
    } else {
      text.append(value);
    }
  }
  const std::string token = Authorization();
  if (needToken && !token.empty()) text.insert(0, token);
  signature = std::move(text);
  signature.append(SigningKey());
  signatured = Lower(Hash(signature));
  if (needLog >= 1) {
    DebugLog::Log(std::string(DebugLog::HttpRequest).append("GenSignature api=").append(api).append(DebugLog::End));
  }
}

std::string HttpRequest::GenEncryptSignature(EncryptedEnvelope& envelope) {
  // Signs the packed cipher and the timestamp in fixed order, without the token, and keeps the
  // result apart from signatured, which is already inside the body.
  encryptSignature =
      "encrypted=" + envelope.encrypted + "&timestamp=" + std::to_string(envelope.timestamp) + SigningKey();
  encryptSignatured = Lower(Hash(encryptSignature));
  envelope.signature = encryptSignatured;
  return encryptSignatured;
}

std::string HttpRequest::GenGetParams() {
  AutoTimestampParam();
  GenSignature();
  std::string query(SignatureName);
  query.push_back('=');
  query.append(signatured);
  Params.AppendQuery(query);
  return query;
}

std::string HttpRequest::GenPostJsonData() {
  AutoTimestampParam();
  Json body = Json::object();
  for (const ParamList::Item& item : Params.Items()) {
    if (ParamList::Sendable(item, "GenPostJsonData", api)) body[item.first] = item.second.Text();
  }
  GenSignature();
  // Added after GenSignature and kept out of Params, so a signature is not itself signed.
  body[std::string(SignatureName)] = signatured;
  return JsonHelper::Dump(body);
}

void HttpRequest::SetRequestFields(HttpCall& call) {
  AutoTimestampParam();
  Params.AddFormFields(call, "SetRequestFields", api);
  if (fileData) call.AddBytes("file", *fileData);
  GenSignature();
  call.AddField(std::string(SignatureName), signatured);
}

std::optional<std::string> HttpRequest::Problem() const {
  if (std::optional<std::string> problem = Params.Problem()) return problem;
  const ParamValue* timestamp = Params.Find("timestamp");
  // GetParamTimeStamp would replace such a value with server time, and the envelope would then
  // disagree with the body.
  if (timestamp && !WholeNumber(*timestamp)) return std::string(" error:timestamp is not a whole number");
  return std::nullopt;
}

std::string HttpRequest::Hash(std::string_view text) { return HelperFuncs::Hash(text); }

const std::string& HttpRequest::Timezone() {
  // Worked out once per run, so a later zone change is not seen. An offset of 19800 s gives "5"
  // and -12600 s gives "-3".
  static const std::string zone = [] {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::string hours = std::to_string(local.tm_gmtoff / 3600);  // toward zero
    DebugLog::Log("Timezone = " + hours);
    return hours;
  }();
  return zone;
}

void HttpRequest::Post(std::unique_ptr<HttpRequest> request) { ApiHttpManager::Post(std::move(request)); }

void HttpRequest::Get(std::unique_ptr<HttpRequest> request) { ApiHttpManager::Get(std::move(request)); }

}  // namespace qm
