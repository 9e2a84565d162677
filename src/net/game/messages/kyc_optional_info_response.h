/*
 * Holds the payload of the optional identity-check reply in a nested record, placed under `data`
 * beside the shared envelope fields. Numbers start at zero and the flag at false, so a
 * default-built reply has defined values.
 */
#pragma once

#include <cstdint>
#include <string>

#include "net/common/json.h"
#include "net/common/json_record.h"
#include "net/game/response.h"

namespace qm {

// Reply with the optional identity check of a level.
class KYCOptionalInfoResponse : public JsonRecord<KYCOptionalInfoResponse, Response> {
 public:
  struct Data {
    std::string token;
    std::string kyc_level;
    int32_t status = 0;
    int32_t need_kyc = 0;
    int32_t reward_bonus = 0;
    int32_t kyc_type = 0;
    int32_t kyc_source = 0;
    bool is_artificial = false;
  };

  Data data;
};
QM_JSON_DECLARE(KYCOptionalInfoResponse::Data)
QM_JSON_DECLARE(KYCOptionalInfoResponse)

}  // namespace qm
