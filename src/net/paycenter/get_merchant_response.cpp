/*
 * Maps the merchant reply and its nested data to JSON by field name.
 */
#include "net/paycenter/get_merchant_response.h"

#include "net/common/json_helper.h"

namespace qm {

QM_JSON_RECORD(GetMerchantResponse::Data, id, merchant_id, gateway, group)
QM_JSON_DERIVED_RECORD(GetMerchantResponse, PayCenterResponse, data)

}  // namespace qm
