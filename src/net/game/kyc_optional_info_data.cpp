/*
 * Defines the JSON conversion of the optional identity check, with its fields listed by name.
 */
#include "net/game/kyc_optional_info_data.h"

#include "net/common/json_helper.h"

namespace qm {

QM_JSON_RECORD(KYCOptionalInfoData, token, kyc_level, status, need_kyc, reward_bonus, kyc_type, kyc_source,
               is_artificial, kyc_trigger_source, real_certification, need_certification)

}  // namespace qm
