/*
 * Maps the payment-side order reply to JSON, including the nested balance, recommended commodity,
 * optional identity-check and adjust records.
 */
#include "net/game/messages/query_order_pay_c_response.h"

#include "net/common/json_helper.h"

namespace qm {

QM_JSON_RECORD(QueryOrderPayCResponse::Data, id, order_no, app_order_id, charge_id, amount, status, source_name,
               balance, net_amount, recommend_charge, error_code, error_msg, tips_msg, kyc_info_optional, adjust)
QM_JSON_DERIVED_RECORD(QueryOrderPayCResponse, Response, data)

}  // namespace qm
