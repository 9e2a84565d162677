/*
 * Maps the identity-check status reply and its nested data to JSON.
 */
#include "net/game/messages/kyc_status_response.h"

#include "net/common/json_helper.h"

namespace qm {

QM_JSON_RECORD(KYCStatusResponse::Data, status, kyc_level)
QM_JSON_DERIVED_RECORD(KYCStatusResponse, Response, data)

}  // namespace qm
