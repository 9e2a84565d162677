/*
 * Lists the fields by which an order query reply and its nested data are mapped to JSON.
 */
#include "net/paycenter/query_order_response.h"

#include "net/common/json_helper.h"

namespace qm {

QM_JSON_RECORD(QueryOrderResponse::Data, request_id, order_no, app_order_id, currency, amount, fee, net_amount, status,
               created_at, pay_at)
QM_JSON_DERIVED_RECORD(QueryOrderResponse, PayCenterResponse, data)

}  // namespace qm
