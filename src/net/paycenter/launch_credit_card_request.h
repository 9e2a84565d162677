#pragma once

#include <utility>

#include "net/paycenter/pay_center_request.h"

namespace qm {

// Launches a card payment; the caller adds the order's and the card's parameters.
class LaunchCreditCardRequest : public PayCenterRequest {
 public:
  explicit LaunchCreditCardRequest(ResultCallback onResult)
      : PayCenterRequest(std::move(onResult), "payments/credit_card") {
    repeat = 5;
    repeatSpace = 1.0f;
  }
};

}  // namespace qm
