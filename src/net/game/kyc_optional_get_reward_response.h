/*
 * Declares the reply to a reward claim, two numbers on top of the shared envelope, together with
 * its JSON conversion.
 */
#pragma once

#include <cstdint>
#include <string>

#include "net/common/json_record.h"
#include "net/game/response.h"

namespace qm {

// Reply to an identity-check reward claim.
class KYCOptionalGetRewardResponse : public JsonRecord<KYCOptionalGetRewardResponse, Response> {
 public:
  struct Data {
    int32_t status = 0;
    int32_t reward_bonus = 0;
  };

  Data data;
};
// Registers the payload ahead of the reply that holds it.
QM_JSON_RECORD(KYCOptionalGetRewardResponse::Data, status, reward_bonus)
QM_JSON_DERIVED_RECORD(KYCOptionalGetRewardResponse, Response, data)

}  // namespace qm
