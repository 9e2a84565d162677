/*
 * Defines the JSON conversion of the reward claim's reply, payload first and then envelope.
 */
#include "net/game/messages/kyc_optional_get_reward_response.h"

#include "net/common/json_helper.h"

namespace qm {

QM_JSON_RECORD(KYCOptionalGetRewardResponse::Data, status, reward_bonus)
QM_JSON_DERIVED_RECORD(KYCOptionalGetRewardResponse, Response, data)

}  // namespace qm
