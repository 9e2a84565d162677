#pragma once

#include <utility>

#include "net/paycenter/pay_center_request.h"

namespace qm {

// Launches a PayPal payment; the caller adds the order's parameters.
class LaunchPaypalRequest : public PayCenterRequest {
 public:
  explicit LaunchPaypalRequest(ResultCallback onResult) : PayCenterRequest(std::move(onResult), "payments/paypal") {
    repeat = 5;
    repeatSpace = 1.0f;
  }
};

}  // namespace qm
