/*
 * Lists the DepositChargeData members that make up its JSON form.
 */
#include "net/game/deposit_charge_data.h"

#include "net/common/json_helper.h"

namespace qm {

QM_JSON_RECORD(DepositChargeData, name, method, merchant_id, app_order_id, amount, call_back_url, currency, charge_id)

}  // namespace qm
