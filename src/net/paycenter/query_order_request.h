/*
 * Builds the order query: the order number becomes the order_no parameter, while the base class
 * receives the callback and the endpoint path.
 */
#pragma once

#include <string>
#include <utility>

#include "net/paycenter/pay_center_request.h"

namespace qm {

// The state of a payment-center order.
class QueryOrderRequest : public PayCenterRequest {
 public:
  QueryOrderRequest(std::string order_no, ResultCallback onResult)
      : PayCenterRequest(std::move(onResult), "client/orders/query") {
    AddParam("order_no", std::move(order_no));
    repeat = 5;
    repeatSpace = 2.0f;
    timeout = 60;
  }
};

}  // namespace qm
