#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/callback_list.h"
#include "engine/core/life_token.h"
#include "engine/core/single_instance_base.h"
#include "engine/ui/component.h"
#include "net/game/commodity.h"

namespace qm {

class PayCenterResponse;

// The orders a player may have paid and not yet been granted, kept in the preference store so
// that nothing paid is lost to a kill, a crash or a closed window. An order is written before
// its page or the browser opens; it leaves the journal when its server calls it final (the
// pack granted in the same transaction when it was paid) or when it is a day old. Open orders
// are asked about on every start and on every return to the foreground.
class OrderJournal : public SingleInstanceBase<OrderJournal, Component> {
 public:
  static constexpr const char* kPreference = "OpenOrders";
  static constexpr int64_t kMaxAgeSeconds = int64_t{24} * 60 * 60;
  // Which server settles the order.
  static constexpr const char* kRoadPayCenter = "pay_center";
  static constexpr const char* kRoadGameServer = "game_server";

  struct Entry {
    // Payment-center order number, or the game server's order id; empty while a launch is out.
    std::string order;
    std::string app_order_id;  // the app's own id of a payment-center order
    std::string road;
    std::string channel;  // "paypal" or "credit_card"
    Commodity commodity;
    int64_t time = 0;  // Unix seconds when it was opened
  };

  // What an answer about an order came to.
  enum class Outcome {
    Granted,         // paid: the pack was granted now
    AlreadyGranted,  // paid, and granted before (or no longer open)
    Unpaid,          // final without payment: closed
    Pending,         // not final yet: kept
    Expired,         // not final and a day old: closed
    OtherOrder,      // a "paid" answer that names another order: nothing granted
    Unreachable,     // no answer from the server: kept
    NoSuchOrder,     // the server knows no such order (it was never made): closed
  };

  // Writes (or replaces) the entry of `entry.order`; false (logged) when it could not be stored.
  static bool Open(const Entry& entry);
  // Before a payment-center launch goes out (a card may be charged by the launch itself): the
  // entry under the app's order id.
  static bool OpenLaunch(const std::string& app_order_id, std::string channel, const Commodity& commodity);
  // The launch answered with `order_no`, or (empty) made no order: the entry then goes.
  static void Launched(const std::string& app_order_id, const std::string& order_no);
  // An order that can never be paid through the game (logged).
  static void Forget(std::string_view order);
  static std::vector<Entry> Entries();
  static std::optional<Entry> Find(std::string_view order);
  // Decides an answer for `asked` that names `answered` with order status `status`
  // (QueryOrderState numbers). Paid: the pack is granted and the entry removed in one
  // transaction, once; final unpaid or too old: the entry goes.
  static Outcome Settle(std::string_view asked, std::string_view answered, int32_t status);

  // Told of every outcome, from the checks here and from the payment screens.
  static inline CallbackList<const std::string&, Outcome> onSettled;

  // Asks about every open order (one request per order; orders a screen is settling are left
  // to it).
  void CheckOpenOrders();
  // The order a payment screen is settling itself; the checks leave it alone.
  static void Hold(const std::string& order) { held_.insert(order); }
  static void Release(const std::string& order) { held_.erase(order); }

  void Update() override;
  void OnApplicationFocus(bool hasFocus) override;

 private:
  static bool Write(const std::vector<Entry>& entries);
  static Outcome Grant(const Entry& entry);
  static bool Remove(std::string_view order);
  // The order's own key in the journal: its number, else the app's order id.
  static const std::string& KeyOf(const Entry& entry) { return entry.order.empty() ? entry.app_order_id : entry.order; }
  void Check(const Entry& entry);
  void CheckLaunch(const Entry& entry);
  // No answer (unreachable, or a failed reply, `why`): kept, unless it is a day old.
  void Unanswered(const std::string& order, const std::string& why);
  // A failed reply: the order closed when the server has no such order, else kept.
  void Refused(const std::string& order, const PayCenterResponse& response);

  static inline std::set<std::string, std::less<>> held_;
  std::set<std::string, std::less<>> asking_;
  bool startChecked_ = false;
  LifeToken life_;
};

}  // namespace qm
