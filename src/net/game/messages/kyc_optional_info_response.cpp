/*
 * Supplies the JSON mapping for the optional identity-check reply and its nested data record,
 * listing the fields by name.
 */
#include "net/game/messages/kyc_optional_info_response.h"

#include "net/common/json_helper.h"

namespace qm {

QM_JSON_RECORD(KYCOptionalInfoResponse::Data, token, kyc_level, status, need_kyc, reward_bonus, kyc_type, kyc_source,
               is_artificial)
QM_JSON_DERIVED_RECORD(KYCOptionalInfoResponse, Response, data)

}  // namespace qm
