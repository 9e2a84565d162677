#pragma once

#include <cstdint>
#include <string>

namespace qm::sandbox {

// The order states the payment center reports.
enum class QueryOrderState : int {
  Creat = 0,
  Paying = 1,
  PayFailed = 2,
  PaySuccess = 3,
  PayBacking = 4,
  PayBacked = 5,
  PayCancel = 9,
};

// One order of either API, kept in memory. No card data is kept: only what the page and the
// answers show.
class Order {
 public:
  std::string id;          // order_no (payment center) or order_id (game server)
  std::string channel;     // "paypal", "credit_card", or the game server's channel name
  std::string appOrderId;  // the client's own order id (payment center)
  double amount = 0;       // US dollars; 0 when the API does not send one
  std::string currency;
  int32_t chargeId = 0;
  int32_t serial = 0;  // numeric id, counted from 1
  QueryOrderState status = QueryOrderState::Paying;
  int64_t createdAt = 0;         // Unix seconds
  int64_t paidAt = 0;            // Unix seconds; 0 until paid
  std::string cardHolder;        // shown on the card page and filled by its helper script
  std::string verificationCode;  // the card page's code; empty: the page has no card form

  bool NeedsCardForm() const { return !verificationCode.empty(); }
  // "9.99"
  std::string AmountText() const;
  // For people: "paid", "cancelled", ...
  static const char* StateLabel(QueryOrderState state);
  // "2024-05-01 12:00:00" (UTC), empty for 0.
  static std::string TimeText(int64_t seconds);
};

}  // namespace qm::sandbox
