/*
 * Defines the JSON conversion of the recommended channel, its form fields and the reply around
 * them.
 */
#include "net/game/messages/charge_recommend_channel_response.h"

#include "net/common/json_helper.h"

namespace qm {

QM_JSON_RECORD(ChargeRecommendChannelResponse::Data, channel, fields)
QM_JSON_DERIVED_RECORD(ChargeRecommendChannelResponse, Response, data)

}  // namespace qm
