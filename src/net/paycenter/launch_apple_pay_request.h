#pragma once

#include <utility>

#include "net/paycenter/pay_center_request.h"

namespace qm {

// Launches an Apple Pay payment.
class LaunchApplePayRequest : public PayCenterRequest {
 public:
  explicit LaunchApplePayRequest(ResultCallback onResult)
      : PayCenterRequest(std::move(onResult), "payments/apple_pay") {
    repeat = 5;
    repeatSpace = 1.0f;
  }
};

}  // namespace qm
