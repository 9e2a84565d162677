#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "net/game/http_request.h"
#include "net/util/helper_funcs.h"

namespace qm {

// Creates an order on the payment side, with a fresh random session id.
class CraeteOrderPayCRequest : public HttpRequest {
 public:
  static constexpr int kSessionIdLength = 32;

  CraeteOrderPayCRequest(std::string name, int32_t charge_id, int32_t use_channel_recommend, ResultCallback onResult)
      : HttpRequest(std::move(onResult), "payment/order") {
    AddParam("name", std::move(name));
    AddParam("charge_id", charge_id);
    AddParam("use_channel_recommend", use_channel_recommend);
    AddParam("session_id", HelperFuncs::CreateRandomIds(kSessionIdLength));
  }
};

}  // namespace qm
