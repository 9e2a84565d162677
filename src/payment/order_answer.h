#pragma once

#include <cstdint>
#include <string>

#include "payment/order_journal.h"

namespace qm {

class QueryOrderResponse;

// The pay centre's answer about an order, settled in the journal: a paid order is granted once;
// an answer that grants nothing is logged with the centre's status and error.
struct OrderAnswer {
  OrderJournal::Outcome outcome = OrderJournal::Outcome::Unpaid;
  // The centre's order status.
  int32_t status = 0;
  // The centre's error text; empty without one.
  std::string message;

  static OrderAnswer Settle(const std::string& order_no, const QueryOrderResponse& response);
  [[nodiscard]] bool Granted() const;
};

}  // namespace qm
