/*
 * Defines the JSON conversion of the catalogue reply, from its config up to the envelope.
 */
#include "net/game/messages/charge_mall_response.h"

#include "net/common/json_helper.h"

namespace qm {

QM_JSON_RECORD(ChargeMallResponse::Config, diamond)
QM_JSON_RECORD(ChargeMallResponse::Data, list, config, season_card_list)
QM_JSON_DERIVED_RECORD(ChargeMallResponse, Response, data)

}  // namespace qm
