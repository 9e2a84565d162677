#include "provider_pages.h"

#include "digest.h"
#include "http_params.h"
#include "sandbox_log.h"
#include "site_links.h"

#include <ctime>

namespace qm::sandbox {

namespace {

// The #pay and #cancel rules match the button ids written in OrderPage and have to change with
// them.
constexpr const char* kStyle =
    "body{font-family:sans-serif;background:#f2f4f8;margin:0;padding:24px;color:#1d2433}"
    ".card{max-width:420px;margin:0 auto;background:#fff;border-radius:16px;padding:24px;"
    "box-shadow:0 4px 18px rgba(0,0,0,.08)}"
    "h1{font-size:20px;margin:0 0 12px}.amount{font-size:32px;font-weight:bold;margin:8px 0 16px}"
    "label{display:block;margin:12px 0 4px;font-size:14px}"
    "input{width:100%;box-sizing:border-box;padding:10px;font-size:16px;border:1px solid #c8cfdb;"
    "border-radius:8px}"
    ".buttons{display:flex;gap:12px;margin-top:20px}"
    "button{flex:1;padding:12px;font-size:16px;border:0;border-radius:8px;cursor:pointer}"
    "#pay{background:#2563eb;color:#fff}#cancel{background:#e5e7eb;color:#1d2433}"
    ".notice{color:#b91c1c;margin:8px 0}.muted{color:#6b7280;font-size:13px}";

// A channel without a label here appears under its own name, unescaped, so the caller has to
// escape the result.
std::string ChannelLabel(const std::string& channel) {
  if (channel == "paypal") return "PayPal";
  if (channel == "credit_card") return "Card";
  return channel;
}

}  // namespace

// Goes over the input once, so the ampersands of the entities it writes are not escaped again.
// Quotes are covered because results also land in attribute values, such as a form's action.
std::string ProviderPages::Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

// Escapes the title but inserts `body` as it stands, so callers must have escaped the text inside
// it.
void ProviderPages::Send(httplib::Response& res, int status, std::string_view title, const std::string& body) {
  res.status = status;
  res.set_content(
      "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\">"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>" +
          Escape(title) + "</title><style>" + kStyle + "</style></head><body><div class=\"card\">" + body +
          "</div></body></html>",
      "text/html; charset=utf-8");
}

std::string ProviderPages::OrderPage(const Order& order, std::string_view notice) {
  std::string body = "<h1>Sandbox Pay &middot; " + Escape(ChannelLabel(order.channel)) + "</h1>";
  if (order.amount > 0) {
    body += "<div class=\"amount\">" + order.AmountText() + " " + Escape(order.currency) + "</div>";
  } else {
    body += "<div class=\"amount\">Charge #" + std::to_string(order.chargeId) + "</div>";
  }
  body += "<p class=\"muted\">Order " + Escape(order.id) + "</p>";
  if (!notice.empty()) {
    body += "<p class=\"notice\" id=\"notice\">" + Escape(notice) + "</p>";
  }
  if (order.status != QueryOrderState::Paying) {
    body += "<p id=\"state\">This order is " + std::string(Order::StateLabel(order.status)) + ".</p>";
    return body;
  }
  const std::string page = SiteLinks::PagePath(order.id);
  // The server checks the form (an incomplete one comes back with the notice), not the browser,
  // whose bubble would stay beside a field that the page script filled since.
  body += std::string("<form id=\"") + kFormId + "\" method=\"post\" action=\"" + Escape(page) + "/pay\" novalidate>";
  if (order.NeedsCardForm()) {
    body += std::string("<label for=\"") + kHolderField + "\">Card holder</label><input id=\"" + kHolderField +
            "\" name=\"" + kHolderField + "\" autocomplete=\"cc-name\" required>" + "<label for=\"" + kCodeField +
            "\">Verification code</label><input id=\"" + kCodeField + "\" name=\"" + kCodeField +
            "\" inputmode=\"numeric\" autocomplete=\"one-time-code\" " +
            "required><p class=\"muted\">Your bank sent you a 6-digit code.</p>";
  }
  body += "</form><form id=\"sandbox-cancel-form\" method=\"post\" action=\"" + Escape(page) +
          "/cancel\"></form><div class=\"buttons\">"
          "<button id=\"cancel\" type=\"submit\" form=\"sandbox-cancel-form\">Cancel</button>"
          "<button id=\"pay\" type=\"submit\" form=\"" +
          std::string(kFormId) + "\">Pay</button></div>";
  return body;
}

void ProviderPages::Show(const httplib::Request& req, httplib::Response& res) {
  const std::optional<Order> order = orders_.Find(req.matches[1]);
  if (!order) {
    Unknown(req, res);
    return;
  }
  Send(res, 200, "Sandbox Pay", OrderPage(*order, {}));
}

void ProviderPages::Pay(const httplib::Request& req, httplib::Response& res) {
  const std::optional<Order> order = orders_.Find(req.matches[1]);
  if (!order) {
    Unknown(req, res);
    return;
  }
  // An order that is no longer Paying skips the form check, so the user reads from Finish that it
  // has ended and not that the code is wrong.
  if (order->NeedsCardForm() && order->status == QueryOrderState::Paying) {
    const std::optional<WireParams> form = HttpParams::FromForm(req);
    const std::string* holder = form ? form->Find(kHolderField) : nullptr;
    const std::string* code = form ? form->Find(kCodeField) : nullptr;
    // The holder may be any non-empty text, while the code must match the order's. A refusal
    // leaves the order in Paying, so the page sent back with the notice can be submitted again.
    if (holder == nullptr || holder->empty() || code == nullptr || !Digest::SameText(*code, order->verificationCode)) {
      SandboxLog::Info("page pay order=" + order->id + " refused: card form incomplete or wrong code");
      Send(res, 400, "Sandbox Pay", OrderPage(*order, "The card holder or the verification code is not right."));
      return;
    }
  }
  Finish(req, res, QueryOrderState::PaySuccess);
}

void ProviderPages::Cancel(const httplib::Request& req, httplib::Response& res) {
  Finish(req, res, QueryOrderState::PayCancel);
}

// Relies on the book's locked check and not on an order read earlier: if Pay is sent twice, the
// first request is redirected and the second gets 409 with the order's page.
void ProviderPages::Finish(const httplib::Request& req, httplib::Response& res, QueryOrderState to) {
  const std::string id = req.matches[1];
  switch (orders_.Finish(id, to, static_cast<int64_t>(std::time(nullptr)))) {
    case OrderBook::Outcome::Unknown: Unknown(req, res); return;
    case OrderBook::Outcome::AlreadyEnded:
      // Read afresh to show the state the order really has, which can differ from `to`, for
      // instance when a cancel arrives after the payment.
      if (const std::optional<Order> order = orders_.Find(id)) {
        Send(res, 409, "Sandbox Pay", OrderPage(*order, "This order has already ended."));
      }
      return;
    case OrderBook::Outcome::Done: break;
  }
  const bool paid = to == QueryOrderState::PaySuccess;
  SandboxLog::Info("page " + std::string(paid ? "pay" : "cancel") + " order=" + id);
  // 303 makes the browser fetch the end page with GET, so reloading that page does not repeat the
  // POST.
  res.set_redirect(paid ? SiteLinks::PaidPath(id) : SiteLinks::CancelledPath(id), 303);
}

void ProviderPages::Paid(const httplib::Request& req, httplib::Response& res) { Ended(req, res, "Payment complete"); }

void ProviderPages::Cancelled(const httplib::Request& req, httplib::Response& res) {
  Ended(req, res, "Payment cancelled");
}

// Only reads the order: opening the paid page by hand does not make an order paid.
void ProviderPages::Ended(const httplib::Request& req, httplib::Response& res, std::string_view title) {
  const std::optional<Order> order = orders_.Find(req.matches[1]);
  if (!order) {
    Unknown(req, res);
    return;
  }
  // Shows the order's real state, whichever end page was asked for.
  Send(res, 200, title,
       "<h1>" + Escape(title) + "</h1><p id=\"state\">Order " + Escape(order->id) + " is " +
           Order::StateLabel(order->status) + ". You can return to the game.</p>");
}

// Gives the same 404 page for an unknown order, whichever handler missed it.
void ProviderPages::Unknown(const httplib::Request&, httplib::Response& res) {
  Send(res, 404, "Not found", "<h1>Not found</h1><p>There is no such order or page.</p>");
}

}  // namespace qm::sandbox
