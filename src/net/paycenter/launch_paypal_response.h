#pragma once

#include <cstdint>
#include <string>

#include "net/common/json.h"
#include "net/common/json_record.h"
#include "net/common/monitor.h"
#include "net/paycenter/pay_center_response.h"

namespace qm {

// Reply to a PayPal launch: "webview" opens the page, "complete" needs only the order query.
class LaunchPaypalResponse : public JsonRecord<LaunchPaypalResponse, PayCenterResponse> {
 public:
  struct Data {
    std::string step;
    std::string order_no;
    std::string app_order_id;
    std::string url;
    int32_t status = 0;
    Monitor monitor;
  };

  Data data;
};
QM_JSON_DECLARE(LaunchPaypalResponse::Data)
QM_JSON_DECLARE(LaunchPaypalResponse)

}  // namespace qm
