/*
 * Renders an order's amount, state and times as text for answers and pages.
 */
#include "order.h"

#include <cstdio>
#include <ctime>

namespace qm::sandbox {

std::string Order::AmountText() const {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", amount);
  return text;
}

const char* Order::StateLabel(QueryOrderState state) {
  switch (state) {
    case QueryOrderState::Creat: return "created";
    case QueryOrderState::Paying: return "waiting for payment";
    case QueryOrderState::PayFailed: return "failed";
    case QueryOrderState::PaySuccess: return "paid";
    case QueryOrderState::PayBacking: return "being refunded";
    case QueryOrderState::PayBacked: return "refunded";
    case QueryOrderState::PayCancel: return "cancelled";
  }
  return "unknown";
}

std::string Order::TimeText(int64_t seconds) {
  // Zero means the time is not set, as with paidAt before payment; without this check it would
  // print as 1970-01-01 00:00:00.
  if (seconds == 0) {
    return {};
  }
  const std::time_t when = static_cast<std::time_t>(seconds);
  std::tm parts{};
  // The _r variant fills the caller's struct, so threads formatting times together share no static
  // buffer.
  gmtime_r(&when, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
  return text;
}

}  // namespace qm::sandbox
