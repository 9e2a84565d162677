/*
 * Defines the JSON conversion of the player's payment channel list.
 */
#include "net/game/messages/charge_channel_response.h"

#include "net/common/json_helper.h"

namespace qm {

QM_JSON_DERIVED_RECORD(ChargeChannelResponse, Response, data)

}  // namespace qm
