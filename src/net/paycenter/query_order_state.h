#pragma once

#include <cstdint>

namespace qm {

// The state of a payment-center order.
enum class QueryOrderState : int32_t {
  Creat = 0,
  Paying = 1,
  PayFailed = 2,
  PaySuccess = 3,
  PayBacking = 4,
  PayBacked = 5,
  PayCancel = 9,
};

}  // namespace qm
