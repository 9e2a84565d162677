/*
 * Converts the charge reply and tells whether its risk hold is still running.
 */
#include "net/game/messages/charge_create_response.h"

#include "net/common/json_helper.h"
#include "net/util/server_time_tool.h"

namespace qm {

QM_JSON_RECORD(ChargeCreateResponse::Data, step, charge_id, order_id, url, risk_charge_end_time, monitor)
QM_JSON_DERIVED_RECORD(ChargeCreateResponse, Response, data)

bool ChargeCreateResponse::Data::IsRiskStep() const { return step == "risk_control"; }

bool ChargeCreateResponse::Data::IsInRisk() const {
  // Without an end time there is no hold. With an end of 1000 it holds at 999 and is over at 1000.
  return IsRiskStep() && risk_charge_end_time && ServerTimeTool::ServerTimeSpanSecondsInt32() < *risk_charge_end_time;
}

}  // namespace qm
