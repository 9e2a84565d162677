#pragma once

#include <cstdint>
#include <string>

#include "net/common/json.h"

namespace qm {

// The optional identity check offered after an order.
struct KYCOptionalInfoData {
  std::string token;
  std::string kyc_level;
  int32_t status = 0;
  int32_t need_kyc = 0;
  int32_t reward_bonus = 0;
  int32_t kyc_type = 0;
  int32_t kyc_source = 0;
  bool is_artificial = false;
  int32_t kyc_trigger_source = 0;
  int32_t real_certification = 0;
  int32_t need_certification = 0;
};
QM_JSON_DECLARE(KYCOptionalInfoData)

}  // namespace qm
