/*
 * Answers the payment-center requests. Each handler except Unknown starts with Admit, which checks
 * the parameters and uses up the nonce; the launches then take the order fields from Draft, settle
 * the state and file the order in the shared OrderBook. A helper that returns null or nothing has
 * already written the refusal, so its caller must return and leave the response alone. Answers
 * need the id that the book assigns, so an order is filed before its answer is built. Options,
 * links, book and registry are held by reference and must outlive this object.
 */
#include "pay_center_api.h"

#include "digest.h"
#include "http_params.h"
#include "number_text.h"
#include "page_helper.h"
#include "pay_center_reply.h"
#include "pay_center_signature.h"
#include "sandbox_log.h"
#include "secure_random.h"
#include "test_card.h"

#include <ctime>

namespace qm::sandbox {

namespace {

int64_t Now() { return static_cast<int64_t>(std::time(nullptr)); }

// The word for the log and, except for a declined card, for the answer's `step`.
const char* AnswerName(TestCard::Answer answer) {
  switch (answer) {
    case TestCard::Answer::PAID: return "complete";
    case TestCard::Answer::PAGE: return "webview";
    case TestCard::Answer::DECLINED: return "declined";
    case TestCard::Answer::BROWSER: return "browser";
    case TestCard::Answer::WAIT_FORM: return "wait_form";
  }
  return "";
}

}  // namespace

PayCenterApi::PayCenterApi(const SandboxOptions& options, const SiteLinks& links, OrderBook& orders,
                           NonceRegistry& nonces)
    : options_(options), links_(links), orders_(orders), nonces_(nonces) {}

// Absent and empty values both count as missing, and the refusal names the key, as in "missing
// parameter nonce".
const std::string* PayCenterApi::Require(const WireParams& params, std::string_view key, httplib::Response& res) {
  const std::string* value = params.Find(key);
  if (value == nullptr || value->empty()) {
    PayCenterReply::Error(res, PayCenterReply::MISSING_PARAMETER, "missing parameter " + std::string(key));
    return nullptr;
  }
  return value;
}

// The checks run in a fixed order: presence, app_key, app_user_id, signature, timestamp, nonce.
// The first failure writes the refusal and fixes the error code, so a request with several faults
// reports one. Claiming the nonce is the one check that changes state, which is why it comes last.
std::optional<WireParams> PayCenterApi::Admit(const httplib::Request& req, httplib::Response& res) {
  WireParams params;
  // A GET is read from its query string alone and every other method from its body alone; the two
  // are not merged.
  if (req.method == "GET") {
    params = HttpParams::FromQueryString(req);
  } else if (std::optional<WireParams> form = HttpParams::FromForm(req)) {
    params = std::move(*form);
  } else {
    PayCenterReply::Error(res, PayCenterReply::UNSUPPORTED_BODY,
                          "send the parameters as form fields (URL-encoded or multipart)");
    return std::nullopt;
  }
  // The Find results below are dereferenced without a check; this loop is what guarantees that all
  // five are there and not empty.
  for (const char* key : {"nonce", "app_key", "app_user_id", "timestamp", "signature"}) {
    if (Require(params, key, res) == nullptr) {
      return std::nullopt;
    }
  }
  if (*params.Find("app_key") != options_.appKey) {
    PayCenterReply::Error(res, PayCenterReply::UNKNOWN_APP_KEY, "unknown app_key");
    return std::nullopt;
  }
  if (!NumberText::ToInt64(*params.Find("app_user_id"))) {
    PayCenterReply::Error(res, PayCenterReply::MISSING_PARAMETER, "app_user_id must be a whole number");
    return std::nullopt;
  }
  // Computed over every received parameter except `signature`, so a client must also sign the
  // fields that only one API uses.
  if (!Digest::SameText(*params.Find("signature"), PayCenterSignature::Compute(params, options_.appSecret))) {
    PayCenterReply::Error(res, PayCenterReply::BAD_SIGNATURE, "signature mismatch");
    return std::nullopt;
  }
  const std::optional<int64_t> timestamp = NumberText::ToInt64(*params.Find("timestamp"));
  // Both bounds are inclusive: with the clock at 1000, timestamps from 700 to 1300 pass. Text that
  // is not a whole number is refused with the same code.
  if (!timestamp || *timestamp < Now() - kTimestampWindow || *timestamp > Now() + kTimestampWindow) {
    PayCenterReply::Error(res, PayCenterReply::STALE_TIMESTAMP, "timestamp is more than 300 s off the server clock");
    return std::nullopt;
  }
  // Only signed, fresh requests use up their nonce, so a forged copy cannot block the real one.
  if (!nonces_.Claim(*params.Find("nonce"))) {
    PayCenterReply::Error(res, PayCenterReply::NONCE_USED, "nonce already used");
    return std::nullopt;
  }
  return params;
}

// Stops at the first missing or bad field and files nothing. The id and serial stay unset until
// OrderBook::Open assigns them, and the status keeps its default, Paying.
std::optional<Order> PayCenterApi::Draft(const WireParams& params, httplib::Response& res, const char* channel) {
  const std::string* appOrderId = Require(params, "app_order_id", res);
  if (appOrderId == nullptr) return std::nullopt;
  const std::string* amountText = Require(params, "amount", res);
  if (amountText == nullptr) return std::nullopt;
  const std::string* currency = Require(params, "currency", res);
  if (currency == nullptr) return std::nullopt;
  const std::optional<double> amount = NumberText::ToDouble(*amountText);
  // Zero must be refused too: the order page takes an amount of 0 as not sent and shows the charge
  // number in its place.
  if (!amount || *amount <= 0) {
    PayCenterReply::Error(res, PayCenterReply::MISSING_PARAMETER, "amount must be a positive number");
    return std::nullopt;
  }
  Order order;
  order.channel = channel;
  order.appOrderId = *appOrderId;
  order.amount = *amount;
  order.currency = *currency;
  order.createdAt = Now();
  return order;
}

// Without a page, `url` is an empty string and the marker list an empty array, so the answer has
// the same keys either way.
nlohmann::ordered_json PayCenterApi::LaunchData(const Order& order, std::string_view step, bool withPage) const {
  nlohmann::ordered_json data;
  data["step"] = step;
  data["order_no"] = order.id;
  data["app_order_id"] = order.appOrderId;
  data["url"] = withPage ? links_.PageUrl(order.id) : std::string();
  data["status"] = static_cast<int>(order.status);
  data["monitor"]["sub_string"] = withPage ? SiteLinks::EndMarkers(order.id) : std::vector<std::string>();
  return data;
}

void PayCenterApi::LaunchPaypal(const httplib::Request& req, httplib::Response& res) {
  std::optional<WireParams> params = Admit(req, res);
  if (!params) return;
  std::optional<Order> draft = Draft(*params, res, "paypal");
  if (!draft) return;
  draft->status = QueryOrderState::Paying;
  // The draft has no id; only the returned copy does, so the answer and the log line are built
  // from that.
  const Order order = orders_.Open(*draft, "PC");
  PayCenterReply::Ok(res, LaunchData(order, "webview", true));
  SandboxLog::Info("paypal launch order=" + order.id + " step=webview");
}

// The card number alone picks the outcome, which sets the order's state, the step and whether a
// page goes along. All of it is put on the draft before Open, because the book stores its own copy
// and later changes to the draft would not reach it.
void PayCenterApi::LaunchCreditCard(const httplib::Request& req, httplib::Response& res) {
  std::optional<WireParams> params = Admit(req, res);
  if (!params) return;
  std::optional<Order> draft = Draft(*params, res, "credit_card");
  if (!draft) return;
  const std::string* number = Require(*params, "card_number", res);
  if (number == nullptr) return;
  // Refused before anything is filed, so an invalid number leaves no order behind, unlike a
  // declined one.
  if (!TestCard::Valid(*number)) {
    PayCenterReply::Error(res, PayCenterReply::MISSING_PARAMETER, "card_number is not a valid card number");
    return;
  }
  const TestCard::Answer answer = TestCard::For(*number);
  for (const char* key : {"first_name", "last_name"}) {
    const std::string* name = params->Find(key);
    if (name != nullptr && !name->empty()) {
      // Both names are optional. First name A and last name B give "A B"; either one alone gets no
      // extra space.
      draft->cardHolder += (draft->cardHolder.empty() ? "" : " ") + *name;
    }
  }
  std::string step = AnswerName(answer);
  bool withPage = false;
  switch (answer) {
    // Paid at once, without OrderBook::Finish, so paidAt has to be set here; it equals the
    // creation time.
    case TestCard::Answer::PAID:
      draft->status = QueryOrderState::PaySuccess;
      draft->paidAt = draft->createdAt;
      break;
    case TestCard::Answer::PAGE:
      draft->status = QueryOrderState::Paying;
      // A non-empty code is what makes NeedsCardForm true, so this line gives the page its card
      // form. The BROWSER case leaves the code empty and gets a page with just the two buttons.
      draft->verificationCode = SecureRandom::Digits(6);
      withPage = true;
      break;
    case TestCard::Answer::DECLINED:
      // The failed order is still filed and can be queried later. Its step is sent empty, while
      // the log keeps "declined".
      draft->status = QueryOrderState::PayFailed;
      step.clear();
      break;
    case TestCard::Answer::BROWSER:
      draft->status = QueryOrderState::Paying;
      withPage = true;
      break;
    // No page goes along; the order is filed as Creat and the answer asks for a phone number in
    // `fields`.
    case TestCard::Answer::WAIT_FORM: draft->status = QueryOrderState::Creat; break;
  }
  const Order order = orders_.Open(*draft, "PC");
  nlohmann::ordered_json data = LaunchData(order, step, withPage);
  // `fields` and `helpers` are present in every card answer, as empty arrays when there is nothing
  // to list.
  data["fields"] = nlohmann::ordered_json::array();
  if (answer == TestCard::Answer::WAIT_FORM) {
    // Pairs that each begin with a string make nlohmann build one JSON object here, not nested
    // arrays.
    data["fields"].push_back(
        {{"key", "phone_number"}, {"type", "tel"}, {"title", "Phone number"}, {"placeholder", "+1 555 0100"}});
  }
  data["request_id"] = SecureRandom::Hex(16);
  data["helpers"] = nlohmann::ordered_json::array();
  if (answer == TestCard::Answer::PAGE) {
    // Needs the filed order, because the entry names the page by order id. When the secret cannot
    // key the cipher, the list stays empty and the launch still succeeds.
    if (std::optional<nlohmann::ordered_json> helper = PageHelper::Entry(order, options_.appSecret)) {
      data["helpers"].push_back(std::move(*helper));
    }
  }
  SandboxLog::Info("credit_card launch order=" + order.id + " answer=" + AnswerName(answer));
  // The HTTP status stays 200; the envelope's status 0 marks the refusal, and the data still gives
  // the client the order_no.
  if (answer == TestCard::Answer::DECLINED) {
    PayCenterReply::Error(res, PayCenterReply::CARD_DECLINED, "card declined", std::move(data));
    return;
  }
  PayCenterReply::Ok(res, std::move(data));
}

void PayCenterApi::QueryOrder(const httplib::Request& req, httplib::Response& res) {
  std::optional<WireParams> params = Admit(req, res);
  if (!params) return;
  // An app whose launch answer never arrived asks by its own order id, with an empty order_no.
  const std::string* orderNo = params->Find("order_no");
  const std::string* appOrderId = params->Find("app_order_id");
  // A non-empty order_no takes precedence over app_order_id. With neither, the refusal below names
  // order_no.
  const bool byAppOrder = (orderNo == nullptr || orderNo->empty()) && appOrderId != nullptr && !appOrderId->empty();
  // From here on orderNo is not null whenever byAppOrder is false, which the lookup below relies
  // on.
  if (!byAppOrder && Require(*params, "order_no", res) == nullptr) return;
  const std::string* payStatus = params->Find("pay_status");
  // Checked for its form although the value is not used; a pay_status that is present but empty is
  // refused as well.
  if (payStatus != nullptr && !NumberText::ToInt32(*payStatus)) {
    PayCenterReply::Error(res, PayCenterReply::MISSING_PARAMETER, "pay_status must be a whole number");
    return;
  }
  const std::optional<Order> order = byAppOrder ? orders_.FindByAppOrderId(*appOrderId) : orders_.Find(*orderNo);
  if (!order) {
    PayCenterReply::Error(res, PayCenterReply::UNKNOWN_ORDER, "unknown order");
    return;
  }
  // The page's own report (pay_status) changes nothing: the order's state is what counts.
  nlohmann::ordered_json data;
  data["request_id"] = SecureRandom::Hex(16);
  data["order_no"] = order->id;
  data["app_order_id"] = order->appOrderId;
  data["currency"] = order->currency;
  data["amount"] = order->AmountText();
  // The fee is fixed at zero, which is why net_amount repeats the amount.
  data["fee"] = "0.00";
  data["net_amount"] = order->AmountText();
  data["status"] = static_cast<int>(order->status);
  data["created_at"] = Order::TimeText(order->createdAt);
  data["pay_at"] = Order::TimeText(order->paidAt);
  PayCenterReply::Ok(res, std::move(data));
  SandboxLog::Info("order query order=" + order->id + " status=" + std::to_string(static_cast<int>(order->status)));
}

void PayCenterApi::Merchant(const httplib::Request& req, httplib::Response& res) {
  std::optional<WireParams> params = Admit(req, res);
  if (!params) return;
  const std::string* group = params->Find("group");
  nlohmann::ordered_json data;
  data["id"] = 1;
  data["merchant_id"] = "sandbox_merchant";
  data["gateway"] = "sandbox";
  // A given group is echoed back; an absent or empty one is answered as "default".
  data["group"] = group != nullptr && !group->empty() ? *group : std::string("default");
  PayCenterReply::Ok(res, std::move(data));
}

// Runs without Admit, so even an unsigned request gets this answer and no nonce is used up. The
// null stands for no data and is passed only to reach the HTTP status argument.
void PayCenterApi::Unknown(const httplib::Request&, httplib::Response& res) {
  PayCenterReply::Error(res, PayCenterReply::UNKNOWN_API, "unknown payment-center API", nullptr, 404);
}

}  // namespace qm::sandbox
