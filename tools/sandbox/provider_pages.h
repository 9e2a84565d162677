#pragma once

#include "order_book.h"

#include <httplib.h>

#include <string>
#include <string_view>

namespace qm::sandbox {

// The payment provider's pages: one page per order with Pay and Cancel, and the two pages
// they end at (whose paths are the order's end markers).
class ProviderPages {
 public:
  // Names in the card form, which the card page's helper script fills.
  static constexpr const char* kFormId = "sandbox-pay-form";
  static constexpr const char* kHolderField = "card_holder";
  static constexpr const char* kCodeField = "otp";

  explicit ProviderPages(OrderBook& orders) : orders_(orders) {}

  void Show(const httplib::Request& req, httplib::Response& res);       // GET  /pay/page/<id>
  void Pay(const httplib::Request& req, httplib::Response& res);        // POST /pay/page/<id>/pay
  void Cancel(const httplib::Request& req, httplib::Response& res);     // POST /pay/page/<id>/cancel
  void Paid(const httplib::Request& req, httplib::Response& res);       // GET  /pay/paid/<id>
  void Cancelled(const httplib::Request& req, httplib::Response& res);  // GET /pay/cancelled/<id>
  void Unknown(const httplib::Request& req, httplib::Response& res);

 private:
  void Finish(const httplib::Request& req, httplib::Response& res, QueryOrderState to);
  void Ended(const httplib::Request& req, httplib::Response& res, std::string_view title);
  static std::string OrderPage(const Order& order, std::string_view notice);
  static void Send(httplib::Response& res, int status, std::string_view title, const std::string& body);
  static std::string Escape(std::string_view text);

  OrderBook& orders_;
};

}  // namespace qm::sandbox
