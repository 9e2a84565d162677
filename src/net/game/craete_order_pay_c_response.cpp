/*
 * Answers risk questions about a created order and builds its extra-params JSON. A hold lasts
 * until server time reaches the end time, unless except_risk_control lifts it.
 */
#include "net/game/craete_order_pay_c_response.h"

#include <utility>

#include "net/game/client_device.h"
#include "net/util/server_time_tool.h"

namespace qm {

bool CraeteOrderPayCResponse::Data::IsInRisk() const {
  return IsRiskStep() && risk_charge_end_time && !except_risk_control &&
         ServerTimeTool::ServerTimeSpanSecondsInt32() < *risk_charge_end_time;
}

std::string CraeteOrderPayCResponse::Data::GetExtraParamJson() {
  if (!extra_params) extra_params.emplace();
  const std::pair<const char*, Json> details[] = {
      {"user_agent", ClientDevice::OperatingSystem()},
      {"platform", "Android"},
      {"app_vesion", ClientDevice::AppVersion()},
      {"device_model", ClientDevice::DeviceModel()},
      {"mobile_uid", 0},
      {"language", ClientDevice::SystemLanguageName()},
      {"client_ips", 0},
  };
  for (const auto& [key, value] : details) {
    // Existing keys are not overwritten: one already present ends the call with an empty text, so
    // a second call on the same data returns that too.
    if (!extra_params->emplace(key, value).second) return {};
  }
  return JsonHelper::ToJson(*extra_params);
}

}  // namespace qm
