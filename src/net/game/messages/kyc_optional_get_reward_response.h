/*
 * Declares the reward claim's reply as a small payload inside the shared envelope, with the
 * conversions defined out of line.
 */
#pragma once

#include <cstdint>
#include <string>

#include "net/common/json.h"
#include "net/common/json_record.h"
#include "net/game/response.h"

namespace qm {

// Reply to an identity-check reward claim.
class KYCOptionalGetRewardResponse : public JsonRecord<KYCOptionalGetRewardResponse, Response> {
 public:
  struct Data {
    int32_t status = 0;
    // Stays 0 until a reply has been read into it.
    int32_t reward_bonus = 0;
  };

  Data data;
};
QM_JSON_DECLARE(KYCOptionalGetRewardResponse::Data)
QM_JSON_DECLARE(KYCOptionalGetRewardResponse)

}  // namespace qm
