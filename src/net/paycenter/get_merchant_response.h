#pragma once

#include <cstdint>
#include <string>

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
QM_JSON_RECORD(GetMerchantResponse::Data, id, merchant_id, gateway, group)
QM_JSON_DERIVED_RECORD(GetMerchantResponse, PayCenterResponse, data)

}  // namespace qm
