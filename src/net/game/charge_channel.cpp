/*
 * Names the three text members that make up ChargeChannel's JSON form.
 */
#include "net/game/charge_channel.h"

#include "net/common/json_helper.h"

namespace qm {

QM_JSON_RECORD(ChargeChannel, name, method, merchant_id)

}  // namespace qm
