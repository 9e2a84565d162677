#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "net/common/json.h"
#include "net/common/json_record.h"
#include "net/game/kyc_info.h"
#include "net/game/response.h"

namespace qm {

// Reply to an order creation on the payment side.
class CraeteOrderPayCResponse : public JsonRecord<CraeteOrderPayCResponse, Response> {
 public:
  struct Data {
    // Out of line: `extra_params` holds JSON values, which only the .cpp knows whole.
    Data();
    Data(const Data&);
    Data& operator=(const Data&);
    ~Data();

    std::string app_order_id;
    double amount = 0;
    std::string call_back_url;
    std::string currency;
    int32_t charge_id = 0;
    std::string step;
    std::optional<int32_t> risk_charge_end_time;
    bool except_risk_control = false;
    std::string app_data;
    std::vector<std::string> white_list;
    KycInfo kyc_info;
    std::optional<std::map<std::string, Json>> extra_params;

    [[nodiscard]] bool IsRiskStep() const { return step == "risk_control"; }
    // A risk hold still ahead of the server clock that the order is not exempt from.
    [[nodiscard]] bool IsInRisk() const;
    [[nodiscard]] bool IsRiskUser() const { return step == "risk_user"; }
    // Adds the device's details to `extra_params` and returns it as JSON; empty when one of
    // them is there already (as on a second call).
    std::string GetExtraParamJson();
  };

  Data data;
};
QM_JSON_DECLARE(CraeteOrderPayCResponse::Data)
QM_JSON_DECLARE(CraeteOrderPayCResponse)

}  // namespace qm
