/*
 * Keeps the orders in a map by id, under one mutex that each method takes. Callers get copies, so
 * an order read earlier may be out of date; Finish therefore checks the state again under the lock
 * before it changes the stored order.
 */
#include "order_book.h"

#include "secure_random.h"

namespace qm::sandbox {

Order OrderBook::Open(Order draft, std::string_view idPrefix) {
  std::lock_guard<std::mutex> lock(mutex_);
  // An id that is already taken is drawn again, so the assignment below cannot overwrite a filed
  // order.
  do {
    draft.id = std::string(idPrefix) + SecureRandom::Hex(16);
  } while (orders_.count(draft.id) != 0);
  draft.serial = ++lastSerial_;
  orders_[draft.id] = draft;
  return draft;
}

std::optional<Order> OrderBook::FindByAppOrderId(const std::string& appOrderId) const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::optional<Order> found;
  for (const auto& [id, order] : orders_) {
    // The map is sorted by id, not by age, so the scan goes through all orders; among equal
    // createdAt values the one later in id order wins.
    if (order.appOrderId == appOrderId && (!found || order.createdAt >= found->createdAt)) found = order;
  }
  return found;
}

std::optional<Order> OrderBook::Find(const std::string& id) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = orders_.find(id);
  if (it == orders_.end()) {
    return std::nullopt;
  }
  return it->second;
}

OrderBook::Outcome OrderBook::Finish(const std::string& id, QueryOrderState to, int64_t now) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = orders_.find(id);
  if (it == orders_.end()) {
    return Outcome::Unknown;
  }
  Order& order = it->second;
  // Check and change happen under one lock: when pay and cancel arrive together, the first ends
  // the order and the second gets AlreadyEnded.
  if (order.status != QueryOrderState::Paying) {
    return Outcome::AlreadyEnded;
  }
  order.status = to;
  if (to == QueryOrderState::PaySuccess) {
    order.paidAt = now;
  }
  return Outcome::Done;
}

}  // namespace qm::sandbox
