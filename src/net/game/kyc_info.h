#pragma once

#include <cstdint>
#include <string>

#include "net/common/json.h"

namespace qm {

// The identity-check state attached to an order.
struct KycInfo {
  std::string kyc_level;
  int32_t status = 0;
  int32_t need_kyc = 0;
  std::string token;
  int32_t kyc_source = 0;
  bool is_artificial = false;
};
QM_JSON_DECLARE(KycInfo)

}  // namespace qm
