/*
 * Holds an order's payment-side state under `data`, with accessors that return references to its
 * texts without copying them.
 */
#pragma once

#include <cstdint>
#include <string>

#include "net/common/json.h"
#include "net/common/json_record.h"
#include "net/game/adjust_data.h"
#include "net/game/balance.h"
#include "net/game/commodity.h"
#include "net/game/kyc_optional_info_data.h"
#include "net/game/response.h"

namespace qm {

// Reply with an order's state on the payment side.
class QueryOrderPayCResponse : public JsonRecord<QueryOrderPayCResponse, Response> {
 public:
  struct Data {
    int32_t id = 0;
    std::string order_no;
    std::string app_order_id;
    int32_t charge_id = 0;
    double amount = 0;
    int32_t status = 0;
    std::string source_name;
    Balance balance;
    double net_amount = 0;
    Commodity recommend_charge;
    int32_t error_code = 0;
    std::string error_msg;
    std::string tips_msg;
    KYCOptionalInfoData kyc_info_optional;
    AdjustData adjust;

    [[nodiscard]] const std::string& ChannelName() const { return source_name; }
    [[nodiscard]] const std::string& ErrorMsg() const { return error_msg; }
    // Falls back to error_msg when tips_msg is empty: with tips_msg "" and error_msg "declined" it
    // gives "declined", and it gives an empty text when both are empty. The reference points into
    // this record and must not outlive it.
    [[nodiscard]] const std::string& TipsMsg() const { return tips_msg.empty() ? error_msg : tips_msg; }
  };

  Data data;
};
QM_JSON_DECLARE(QueryOrderPayCResponse::Data)
QM_JSON_DECLARE(QueryOrderPayCResponse)

}  // namespace qm
