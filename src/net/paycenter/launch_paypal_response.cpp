/*
 * Maps the PayPal launch reply and its nested data, monitor included, to JSON.
 */
#include "net/paycenter/launch_paypal_response.h"

#include "net/common/json_helper.h"

namespace qm {

QM_JSON_RECORD(LaunchPaypalResponse::Data, step, order_no, app_order_id, url, status, monitor)
QM_JSON_DERIVED_RECORD(LaunchPaypalResponse, PayCenterResponse, data)

}  // namespace qm
