#pragma once

#include <cstdint>
#include <string>

#include "net/common/json_helper.h"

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
QM_JSON_RECORD(KYCOptionalInfoData, token, kyc_level, status, need_kyc, reward_bonus, kyc_type,
               kyc_source, is_artificial, kyc_trigger_source, real_certification,
               need_certification)

}  // namespace qm
