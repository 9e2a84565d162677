/*
 * Defines the JSON conversion of the commit reply, whose payload nests two balances and the adjust
 * data beside plain fields.
 */
#include "net/game/messages/charge_webview_commit_response.h"

#include "net/common/json_helper.h"

namespace qm {

QM_JSON_RECORD(ChargeWebviewCommitResponse::Data, step, charge_id, status, order_id, balance, user_id, id, error,
               error_handle, charge_activity_id, charge_amount, channel, net_amount, adjust)
QM_JSON_DERIVED_RECORD(ChargeWebviewCommitResponse, Response, data)

}  // namespace qm
