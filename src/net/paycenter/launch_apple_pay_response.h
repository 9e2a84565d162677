/*
 * Holds the step, the order numbers and the status of an Apple Pay launch under `data`; the status
 * is 0 until a reply fills it.
 */
#pragma once

#include <cstdint>
#include <string>

#include "net/common/json.h"
#include "net/common/json_record.h"
#include "net/paycenter/pay_center_response.h"

namespace qm {

// Reply to an Apple Pay launch.
class LaunchApplePayResponse : public JsonRecord<LaunchApplePayResponse, PayCenterResponse> {
 public:
  struct Data {
    std::string step;
    std::string order_no;
    std::string app_order_id;
    int32_t status = 0;
  };

  Data data;
};
QM_JSON_DECLARE(LaunchApplePayResponse::Data)
QM_JSON_DECLARE(LaunchApplePayResponse)

}  // namespace qm
