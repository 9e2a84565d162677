/*
 * Adds the details of one order to the shared envelope, whose status and error checks still apply.
 */
#pragma once

#include <cstdint>
#include <string>

#include "net/common/json.h"
#include "net/common/json_record.h"
#include "net/paycenter/pay_center_response.h"

namespace qm {

// Reply to an order query; `status` is a QueryOrderState.
class QueryOrderResponse : public JsonRecord<QueryOrderResponse, PayCenterResponse> {
 public:
  struct Data {
    std::string request_id;
    std::string order_no;
    std::string app_order_id;
    std::string currency;
    std::string amount;
    std::string fee;
    std::string net_amount;
    // Not the envelope's status: 1 there means the request succeeded, while 1 here is
    // QueryOrderState::Paying.
    int32_t status = 0;
    std::string created_at;
    std::string pay_at;
  };

  Data data;
};
QM_JSON_DECLARE(QueryOrderResponse::Data)
QM_JSON_DECLARE(QueryOrderResponse)

}  // namespace qm
