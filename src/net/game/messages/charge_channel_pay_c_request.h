#pragma once

#include <utility>

#include "net/game/http_request.h"

namespace qm {

// The channels the payment side offers this player.
class ChargeChannelPayCRequest : public HttpRequest {
 public:
  explicit ChargeChannelPayCRequest(ResultCallback onResult)
      : HttpRequest(std::move(onResult), "payment/user/channel") {
    timeout = 15;
  }
};

}  // namespace qm
