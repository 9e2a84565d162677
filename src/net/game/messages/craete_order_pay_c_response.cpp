/*
 * Converts the order reply, checks its risk hold against the server clock and merges the device's
 * details into the server's extra parameters.
 */
#include "net/game/messages/craete_order_pay_c_response.h"

#include <utility>

#include "net/common/json_helper.h"
#include "net/game/client_device.h"
#include "net/util/server_time_tool.h"

namespace qm {

QM_JSON_RECORD(CraeteOrderPayCResponse::Data, app_order_id, amount, call_back_url, currency, charge_id, step,
               risk_charge_end_time, except_risk_control, app_data, white_list, kyc_info, extra_params)
QM_JSON_DERIVED_RECORD(CraeteOrderPayCResponse, Response, data)

CraeteOrderPayCResponse::Data::Data() = default;
// Declaring the copies and the destructor leaves Data without implicit moves, so moving one copies
// it.
CraeteOrderPayCResponse::Data::Data(const Data&) = default;
CraeteOrderPayCResponse::Data& CraeteOrderPayCResponse::Data::operator=(const Data&) = default;
CraeteOrderPayCResponse::Data::~Data() = default;

bool CraeteOrderPayCResponse::Data::IsInRisk() const {
  // The end time is tested before it is read, and an exempt order is never held, however late the
  // end is.
  return IsRiskStep() && risk_charge_end_time && !except_risk_control &&
         ServerTimeTool::ServerTimeSpanSecondsInt32() < *risk_charge_end_time;
}

std::string CraeteOrderPayCResponse::Data::GetExtraParamJson() {
  // The map stays filled after the call, so converting the reply later includes the added details.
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
    // emplace never overwrites, so a key that is already there ends the call, and the details
    // before it stay added. If the server sent "platform", user_agent is added first and the
    // result is empty.
    if (!extra_params->emplace(key, value).second) return {};
  }
  return JsonHelper::ToJson(*extra_params);
}

}  // namespace qm
