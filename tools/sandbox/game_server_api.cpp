/*
 * Answers the game server's calls: it opens orders, reports their state and refuses what does not
 * pass the checks. Each charge call starts with Admit, which has Decode turn the query, form or
 * JSON body into one flat parameter list and then checks signature and timestamp on that list. A
 * helper that returns nothing has already written the refusal, so its caller just returns. Orders
 * and armed faults live in objects shared with the rest of the sandbox.
 */
#include "game_server_api.h"

#include "digest.h"
#include "encrypted_envelope.h"
#include "game_server_reply.h"
#include "game_server_signature.h"
#include "http_params.h"
#include "json_text.h"
#include "number_text.h"
#include "sandbox_log.h"

#include <ctime>

namespace qm::sandbox {

namespace {

int64_t Now() { return static_cast<int64_t>(std::time(nullptr)); }

constexpr const char* kStale = "timestamp is more than 300 s off the server clock";

// One money triple as the replies carry it; chips and bonus stay at 0.
nlohmann::ordered_json Balance(double money) { return {{"money", money}, {"chips", 0}, {"bonus", 0}}; }

}  // namespace

GameServerApi::GameServerApi(const SandboxOptions& options, const SiteLinks& links, OrderBook& orders,
                             FaultSwitch& faults)
    : options_(options), links_(links), orders_(orders), faults_(faults) {}

// Accepts clocks that run ahead as well as behind: at 1000 the range is 700 to 1300, both ends
// included. The window is added to the server's time and not to the given timestamp, so an extreme
// value from a request cannot overflow.
bool GameServerApi::Fresh(int64_t timestamp) {
  const int64_t now = Now();
  return timestamp >= now - kTimestampWindow && timestamp <= now + kTimestampWindow;
}

// Flattens a JSON object to texts. Strings are taken without their quotes, and numbers and
// booleans in their JSON spelling, so 5 becomes "5" and true becomes "true". The signature is
// later computed over these texts. One null, array or nested object refuses the whole body.
std::optional<WireParams> GameServerApi::FromJsonObject(const nlohmann::json& body) {
  if (!body.is_object()) {
    return std::nullopt;
  }
  WireParams params;
  for (const auto& [key, value] : body.items()) {
    if (value.is_string()) {
      params.Add(key, value.get<std::string>());
    } else if (value.is_number() || value.is_boolean()) {
      params.Add(key, value.dump());
    } else {
      return std::nullopt;
    }
  }
  return params;
}

// Yields the parameters of a plain JSON body, or of the one inside an encrypted envelope. Its
// refusals go out unpacked, because gz_compress is itself a parameter and is not known yet.
std::optional<WireParams> GameServerApi::FromJsonBody(const httplib::Request& req, httplib::Response& res) {
  std::optional<nlohmann::json> body = JsonText::Parse(req.body);
  if (!body) {
    GameServerReply::Error(res, GameServerReply::COMMON_ERROR, "the body is not JSON", false);
    return std::nullopt;
  }
  if (EncryptedEnvelope::Looks(*body)) {
    const std::optional<EncryptedEnvelope> envelope = EncryptedEnvelope::Parse(*body);
    if (!envelope) {
      GameServerReply::Error(res, GameServerReply::COMMON_ERROR,
                             "the encrypted envelope needs encrypted, timestamp and signature", false);
      return std::nullopt;
    }
    // Signature and age come before Open, so a forged or stale envelope costs no unpacking or
    // decryption.
    if (!envelope->SignedWith(options_.authKey)) {
      GameServerReply::Error(res, GameServerReply::SIGN_ERROR, "envelope signature mismatch", false);
      return std::nullopt;
    }
    if (!Fresh(envelope->timestamp)) {
      GameServerReply::Error(res, GameServerReply::COMMON_ERROR, kStale, false);
      return std::nullopt;
    }
    if (options_.encryptKey.empty()) {
      GameServerReply::Error(res, GameServerReply::COMMON_ERROR, "message encryption is not set up on this server",
                             false);
      return std::nullopt;
    }
    const std::optional<std::string> plain = envelope->Open(options_.encryptKey);
    // The opened body takes the envelope's place and goes on like a plain one. It must therefore
    // carry its own signature and timestamp, which Admit checks again. It is not tested for a
    // further envelope.
    body = plain ? JsonText::Parse(*plain) : std::nullopt;
    if (!body) {
      GameServerReply::Error(res, GameServerReply::COMMON_ERROR, "the encrypted body cannot be opened", false);
      return std::nullopt;
    }
  }
  std::optional<WireParams> params = FromJsonObject(*body);
  if (!params) {
    GameServerReply::Error(res, GameServerReply::COMMON_ERROR, "the JSON body must be an object of texts and numbers",
                           false);
  }
  return params;
}

// A GET is read from its query whatever its content type says; other methods are told apart by the
// body.
std::optional<WireParams> GameServerApi::Decode(const httplib::Request& req, httplib::Response& res) {
  if (req.method == "GET") {
    return HttpParams::FromQueryString(req);
  }
  if (HttpParams::IsJson(req)) {
    return FromJsonBody(req, res);
  }
  std::optional<WireParams> form = HttpParams::FromForm(req);
  if (!form) {
    GameServerReply::Error(res, GameServerReply::COMMON_ERROR, "send form fields or a JSON body", false);
  }
  return form;
}

std::optional<GameServerApi::Admitted> GameServerApi::Admit(const httplib::Request& req, httplib::Response& res) {
  std::optional<WireParams> params = Decode(req, res);
  if (!params) {
    return std::nullopt;
  }
  // Read before the checks, so that refusals from here on already use the form the client asked
  // for.
  const std::string* zip = params->Find("gz_compress");
  const bool packed = zip != nullptr && *zip == "1";
  const std::string* signature = params->Find("signature");
  const std::string* timestamp = params->Find("timestamp");
  if (signature == nullptr || timestamp == nullptr) {
    GameServerReply::Error(res, GameServerReply::SIGN_ERROR, "missing signature or timestamp", packed);
    return std::nullopt;
  }
  // The signature covers the parameter list, so it must be checked before the list is used or
  // changed. The last argument tells ForParams whether the request was a GET.
  if (!Digest::SameText(*signature, GameServerSignature::ForParams(*params, options_.authKey, req.method == "GET"))) {
    GameServerReply::Error(res, GameServerReply::SIGN_ERROR, "signature mismatch", packed);
    return std::nullopt;
  }
  const std::optional<int64_t> seconds = NumberText::ToInt64(*timestamp);
  // A timestamp that is not a number gets the same refusal as a stale one.
  if (!seconds || !Fresh(*seconds)) {
    GameServerReply::Error(res, GameServerReply::COMMON_ERROR, kStale, packed);
    return std::nullopt;
  }
  return Admitted{std::move(*params), packed};
}

// Answers with one of two steps: "risk_control" when a risk fault is armed, otherwise "webview"
// with a newly opened order and its page address.
void GameServerApi::ChargeCreate(const httplib::Request& req, httplib::Response& res) {
  std::optional<Admitted> request = Admit(req, res);
  if (!request) return;
  const std::string* name = request->params.Find("name");
  const std::string* chargeText = request->params.Find("charge_id");
  const std::optional<int32_t> chargeNumber = chargeText != nullptr ? NumberText::ToInt32(*chargeText) : std::nullopt;
  if (name == nullptr || name->empty() || !chargeNumber) {
    GameServerReply::Error(res, GameServerReply::COMMON_ERROR, "charge create needs name and a whole-number charge_id",
                           request->packed);
    return;
  }
  const int32_t chargeId = *chargeNumber;
  nlohmann::ordered_json data;
  // Taken only after the request passed all checks, so a refused request does not use up an armed
  // fault. This branch opens no order, which is why order_id and url stay empty.
  if (const std::optional<Fault> risk = faults_.Take(req.path, true)) {
    data["step"] = "risk_control";
    data["charge_id"] = chargeId;
    data["order_id"] = "";
    data["url"] = "";
    // The hold is cut to whole seconds: 1.9 counts as 1. With the default of 600 the end lies ten
    // minutes ahead.
    data["risk_charge_end_time"] = static_cast<int32_t>(Now() + static_cast<int64_t>(risk->seconds));
    data["monitor"]["sub_string"] = nlohmann::ordered_json::array();
    GameServerReply::Ok(res, std::move(data), request->packed);
    SandboxLog::Info("charge create held by risk control");
    return;
  }
  Order draft;
  draft.channel = *name;
  draft.chargeId = chargeId;
  draft.status = QueryOrderState::Paying;
  draft.createdAt = Now();
  // Everything below reads the returned order, because the draft has no id.
  const Order order = orders_.Open(draft, "gs_");
  data["step"] = "webview";
  data["charge_id"] = order.chargeId;
  data["order_id"] = order.id;
  data["url"] = links_.PageUrl(order.id);
  data["monitor"]["sub_string"] = SiteLinks::EndMarkers(order.id);
  GameServerReply::Ok(res, std::move(data), request->packed);
  SandboxLog::Info("charge create order=" + order.id + " step=webview");
}

// Reports how an order stands without changing it, so a page may commit repeatedly.
void GameServerApi::WebviewCommit(const httplib::Request& req, httplib::Response& res) {
  std::optional<Admitted> request = Admit(req, res);
  if (!request) return;
  const std::string* orderId = request->params.Find("order_id");
  if (orderId == nullptr || orderId->empty()) {
    GameServerReply::Error(res, GameServerReply::COMMON_ERROR, "missing order_id", request->packed);
    return;
  }
  const std::optional<Order> order = orders_.Find(*orderId);
  if (!order) {
    GameServerReply::Error(res, GameServerReply::COMMON_ERROR, "unknown order", request->packed);
    return;
  }
  // The order's state decides; the end URL the page reports is only a hint.
  const char* step = order->status == QueryOrderState::PaySuccess ? "complete"
                     : order->status == QueryOrderState::Paying   ? "webview"
                                                                  : "failed";
  nlohmann::ordered_json data;
  data["step"] = step;
  data["charge_id"] = order->chargeId;
  data["status"] = static_cast<int>(order->status);
  data["order_id"] = order->id;
  // The balance is a fixed zero; the order's money is in charge_amount and net_amount.
  data["balance"] = Balance(0);
  data["user_id"] = 0;
  data["id"] = order->serial;
  data["error"] = "";
  data["error_handle"] = 0;
  data["charge_amount"] = Balance(order->amount);
  data["channel"] = order->channel;
  data["net_amount"] = order->AmountText();
  data["adjust"] = {{"amount", 0}, {"is_push", 0}};
  GameServerReply::Ok(res, std::move(data), request->packed);
  SandboxLog::Info("webview commit order=" + order->id + " status=" + std::to_string(static_cast<int>(order->status)));
}

// Answers without checking a signature, and unpacked, since the request's parameters are not read.
void GameServerApi::Unknown(const httplib::Request&, httplib::Response& res) {
  GameServerReply::Error(res, GameServerReply::COMMON_ERROR, "unknown game-server API", false, 404);
}

}  // namespace qm::sandbox
