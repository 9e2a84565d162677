/*
 * Holds the answer to a merchant lookup under `data`, beside the payment-center envelope; a
 * default-built reply has id 0 and empty texts.
 */
#pragma once

#include <cstdint>
#include <string>

#include "net/common/json.h"
#include "net/common/json_record.h"
#include "net/paycenter/pay_center_response.h"

namespace qm {

// Reply to the merchant lookup.
class GetMerchantResponse : public JsonRecord<GetMerchantResponse, PayCenterResponse> {
 public:
  struct Data {
    int32_t id = 0;
    std::string merchant_id;
    std::string gateway;
    std::string group;
  };

  Data data;
};
QM_JSON_DECLARE(GetMerchantResponse::Data)
QM_JSON_DECLARE(GetMerchantResponse)

}  // namespace qm
