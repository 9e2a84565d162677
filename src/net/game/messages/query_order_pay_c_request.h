#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "net/game/http_request.h"

namespace qm {

// The state of an order on the payment side.
class QueryOrderPayCRequest : public HttpRequest {
 public:
  QueryOrderPayCRequest(std::string app_order_id, ResultCallback onResult)
      : HttpRequest(std::move(onResult), "payment/query") {
    AddParam("app_order_id", std::move(app_order_id));
    repeat = 3;
    repeatSpace = 0;
    timeout = 60;
    CallOnceWhenError = true;
  }
};

}  // namespace qm
