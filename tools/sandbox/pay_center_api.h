#pragma once

#include "nonce_registry.h"
#include "order_book.h"
#include "sandbox_options.h"
#include "site_links.h"
#include "wire_params.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

namespace qm::sandbox {

// The payment center under /api/v1: PayPal and card launches, the order query and the
// merchant lookup. Every request carries nonce, app_key, app_user_id, timestamp and the MD5
// signature; a bad signature, a used nonce or a timestamp more than 300 s off is refused.
class PayCenterApi {
 public:
  static constexpr int64_t kTimestampWindow = 300;

  PayCenterApi(const SandboxOptions& options, const SiteLinks& links, OrderBook& orders, NonceRegistry& nonces);

  void LaunchPaypal(const httplib::Request& req, httplib::Response& res);      // payments/paypal
  void LaunchCreditCard(const httplib::Request& req, httplib::Response& res);  // payments/credit_card
  void QueryOrder(const httplib::Request& req, httplib::Response& res);        // client/orders/query
  void Merchant(const httplib::Request& req, httplib::Response& res);          // pay/merchant
  void Unknown(const httplib::Request& req, httplib::Response& res);

 private:
  // The request's parameters once it passed every check; otherwise the refusal is written.
  std::optional<WireParams> Admit(const httplib::Request& req, httplib::Response& res);
  // The order a launch asks for (app_order_id, amount, currency), not yet filed.
  std::optional<Order> Draft(const WireParams& params, httplib::Response& res, const char* channel);
  nlohmann::ordered_json LaunchData(const Order& order, std::string_view step, bool withPage) const;
  static const std::string* Require(const WireParams& params, std::string_view key, httplib::Response& res);

  const SandboxOptions& options_;
  const SiteLinks& links_;
  OrderBook& orders_;
  NonceRegistry& nonces_;
};

}  // namespace qm::sandbox
