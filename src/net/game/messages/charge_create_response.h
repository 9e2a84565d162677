#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "net/common/json.h"
#include "net/common/json_record.h"
#include "net/common/monitor.h"
#include "net/game/response.h"

namespace qm {

// Reply to a charge create: the next step, the order and the payment page to open.
class ChargeCreateResponse : public JsonRecord<ChargeCreateResponse, Response> {
 public:
  struct Data {
    std::string step;  // "risk_control" marks a risk hold
    int32_t charge_id = 0;
    std::string order_id;
    std::string url;
    std::optional<int32_t> risk_charge_end_time;  // Unix seconds
    Monitor monitor;

    [[nodiscard]] bool IsRiskStep() const;
    // A risk hold whose end is still ahead of the server clock.
    [[nodiscard]] bool IsInRisk() const;
  };

  Data data;
};
QM_JSON_DECLARE(ChargeCreateResponse::Data)
QM_JSON_DECLARE(ChargeCreateResponse)

}  // namespace qm
