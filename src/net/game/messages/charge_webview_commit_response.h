/*
 * Declares what the game server answers once a payment page has ended: order, amounts and error
 * details in one payload inside the shared envelope.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "net/common/json.h"
#include "net/common/json_record.h"
#include "net/game/adjust_data.h"
#include "net/game/balance.h"
#include "net/game/response.h"

namespace qm {

// Reply to the payment page's commit: the order's state after the page ended.
class ChargeWebviewCommitResponse : public JsonRecord<ChargeWebviewCommitResponse, Response> {
 public:
  struct Data {
    std::string step;
    int32_t charge_id = 0;
    int32_t status = 0;
    std::string order_id;
    Balance balance;
    int64_t user_id = 0;
    int32_t id = 0;
    std::string error;
    // A plain number here, though optional in the card charge reply, so 0 does not show whether a
    // value was sent.
    int32_t error_handle = 0;
    // Empty when there is none, which keeps 0 apart from a missing value.
    std::optional<int32_t> charge_activity_id;
    Balance charge_amount;
    std::string channel;
    std::string net_amount;
    AdjustData adjust;
  };

  Data data;
};
QM_JSON_DECLARE(ChargeWebviewCommitResponse::Data)
QM_JSON_DECLARE(ChargeWebviewCommitResponse)

}  // namespace qm
