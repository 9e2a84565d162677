#pragma once

#include "order.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace qm::sandbox {

// All orders of both APIs, in memory, shared by the server's threads.
class OrderBook {
 public:
  enum class Outcome { Done, Unknown, AlreadyEnded };

  // Files the draft under a new unguessable id (prefix + 16 hex digits) and returns it as stored.
  Order Open(Order draft, std::string_view idPrefix);
  std::optional<Order> Find(const std::string& id) const;
  // The order made last for the app's own order id.
  std::optional<Order> FindByAppOrderId(const std::string& appOrderId) const;
  // Ends an order that is still being paid, in the given state.
  Outcome Finish(const std::string& id, QueryOrderState to, int64_t now);

 private:
  mutable std::mutex mutex_;
  std::map<std::string, Order> orders_;
  int32_t lastSerial_ = 0;
};

}  // namespace qm::sandbox
