/*
 * Tells whether an order is at the "risk_control" step and whether server time is still before its
 * end time, if it has one.
 */
#include "net/game/charge_create_response.h"

#include "net/util/server_time_tool.h"

namespace qm {

bool ChargeCreateResponse::Data::IsRiskStep() const { return step == "risk_control"; }

bool ChargeCreateResponse::Data::IsInRisk() const {
  return IsRiskStep() && risk_charge_end_time &&
         ServerTimeTool::ServerTimeSpanSecondsInt32() < *risk_charge_end_time;
}

}  // namespace qm
