#pragma once

#include <cstdint>
#include <string>

#include "net/common/json.h"

namespace qm {

// One charge attempt as the payment screens assemble it.
struct DepositChargeData {
  std::string name;
  std::string method;
  std::string merchant_id;
  std::string app_order_id;
  double amount = 0;
  std::string call_back_url;
  std::string currency;
  int32_t charge_id = 0;
};
QM_JSON_DECLARE(DepositChargeData)

}  // namespace qm
