/*
 * Defines the JSON conversion of KycInfo, field by field.
 */
#include "net/game/kyc_info.h"

#include "net/common/json_helper.h"

namespace qm {

QM_JSON_RECORD(KycInfo, kyc_level, status, need_kyc, token, kyc_source, is_artificial)

}  // namespace qm
