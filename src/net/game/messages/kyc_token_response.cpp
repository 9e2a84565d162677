/*
 * Maps the identity-check token reply and its nested data to JSON.
 */
#include "net/game/messages/kyc_token_response.h"

#include "net/common/json_helper.h"

namespace qm {

QM_JSON_RECORD(KYCTokenResponse::Data, status, token)
QM_JSON_DERIVED_RECORD(KYCTokenResponse, Response, data)

}  // namespace qm
