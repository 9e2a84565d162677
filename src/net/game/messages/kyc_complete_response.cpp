/*
 * Defines the JSON conversion of the identity check's completion reply.
 */
#include "net/game/messages/kyc_complete_response.h"

#include "net/common/json_helper.h"

namespace qm {

QM_JSON_RECORD(KYCCompleteResponse::Data, status, kyc_status)
QM_JSON_DERIVED_RECORD(KYCCompleteResponse, Response, data)

}  // namespace qm
