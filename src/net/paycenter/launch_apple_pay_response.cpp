/*
 * Maps the Apple Pay launch reply and its nested data record to JSON.
 */
#include "net/paycenter/launch_apple_pay_response.h"

#include "net/common/json_helper.h"

namespace qm {

QM_JSON_RECORD(LaunchApplePayResponse::Data, step, order_no, app_order_id, status)
QM_JSON_DERIVED_RECORD(LaunchApplePayResponse, PayCenterResponse, data)

}  // namespace qm
