#include "payment/payment_notice.h"

#include <ctime>
#include <string>
#include <utility>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/view.h"
#include "net/util/debug_log.h"
#include "payment/pay_web_view_canvas.h"

namespace qm {
namespace {

const char* KeyPart(PaymentNotice::Kind kind) {
  switch (kind) {
    case PaymentNotice::Kind::Declined: return "declined";
    case PaymentNotice::Kind::WaitForm: return "wait_form";
    case PaymentNotice::Kind::Unreachable: return "unreachable";
    case PaymentNotice::Kind::ClosedEarly: return "closed_early";
    case PaymentNotice::Kind::NotPaidInTime: return "not_paid";
    case PaymentNotice::Kind::NoServer: return "no_server";
    case PaymentNotice::Kind::OtherOrder: return "other_order";
    case PaymentNotice::Kind::Failed: return "failed";
    case PaymentNotice::Kind::RiskHold: return "risk_hold";
  }
  return "failed";
}

Label* LabelAt(View& root, std::string_view path) {
  View* v = root.Find(path);
  Label* label = v ? v->GetComponent<Label>() : nullptr;
  if (!label) DebugLog::LogError("PaymentNotice: no text at " + std::string(path));
  return label;
}

void BindButton(View& root, std::string_view path, PaymentNotice* owner, std::function<void()> fn) {
  View* v = root.Find(path);
  if (Button* b = v ? v->GetComponent<Button>() : nullptr)
    b->onClick.Add(owner, std::move(fn));
  else
    DebugLog::LogError("PaymentNotice: no button at " + std::string(path));
}

}  // namespace

std::string PaymentNotice::TitleKey(Kind kind) { return std::string("PayNotice_") + KeyPart(kind) + "_title"; }
std::string PaymentNotice::MessageKey(Kind kind) { return std::string("PayNotice_") + KeyPart(kind) + "_text"; }

std::string PaymentNotice::Localized(std::string_view key) { return localize ? localize(key) : std::string(key); }

// Meant for orders that were not granted. Pending and Expired share the default; a granted outcome
// would land there too, so callers must sort those out first.
PaymentNotice::Kind PaymentNotice::ForOutcome(OrderJournal::Outcome outcome) {
  switch (outcome) {
    case OrderJournal::Outcome::OtherOrder: return Kind::OtherOrder;
    case OrderJournal::Outcome::Unpaid: return Kind::Failed;
    case OrderJournal::Outcome::Unreachable: return Kind::Unreachable;
    default: return Kind::NotPaidInTime;
  }
}

void PaymentNotice::_Awake() {
  title = LabelAt(view(), "Card/Title");
  message = LabelAt(view(), "Card/Message");
  okText = LabelAt(view(), "Card/OK/Text");
  contactText = LabelAt(view(), "Card/Contact/Text");
  BindButton(view(), "Card/OK", this, [this] { Hide(); });
  // Captures nothing: contactUs is static and read at the press, so it may be linked after the
  // card wakes.
  BindButton(view(), "Card/Contact", this, [] {
    if (contactUs)
      contactUs();
    else
      DebugLog::LogError("PaymentNotice: there is no support mail to send");
  });
  view().SetActive(false);
}

void PaymentNotice::Tell(Kind kind, std::string_view fill) {
  DebugLog::Log(std::string(DebugLog::DepositWarning) + "payment notice: " + KeyPart(kind) +
                std::string(DebugLog::End));
  if (Instance) Instance->Show(kind, fill);
}

std::string PaymentNotice::LocalTime(int64_t unixSeconds) {
  const auto at = static_cast<std::time_t>(unixSeconds);
  const std::time_t now = std::time(nullptr);
  std::tm then{};
  std::tm today{};
  localtime_r(&at, &then);
  localtime_r(&now, &today);
  const bool sameDay = then.tm_year == today.tm_year && then.tm_yday == today.tm_yday;
  char text[32] = {};
  std::strftime(text, sizeof text, sameDay ? "%H:%M" : "%Y-%m-%d %H:%M", &then);
  return text;
}

void PaymentNotice::TellRiskHold(int64_t until) { Tell(Kind::RiskHold, LocalTime(until)); }

void PaymentNotice::Show(Kind kind, std::string_view fill) {
  shown = kind;
  // The page's window lies over the game's: a notice under it could be neither read nor answered.
  if (PayWebViewCanvas::Instance) PayWebViewCanvas::Instance->GiveWay(kind);
  if (title) title->SetText(Localized(TitleKey(kind)));
  if (message) {
    std::string text = Localized(MessageKey(kind));
    if (const size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, fill);
    message->SetText(std::move(text));
  }
  if (okText) okText->SetText(Localized(kOkKey));
  if (contactText) contactText->SetText(Localized(kContactKey));
  // Drawn over every other payment screen, however they were shown since.
  view().SetAsLastSibling();
  view().SetActive(true);
}

void PaymentNotice::Hide() { view().SetActive(false); }

}  // namespace qm
