#pragma once

#include <utility>

#include "net/game/http_request.h"

namespace qm {

// The payment channels of the player.
class ChargeChannelRequest : public HttpRequest {
 public:
  explicit ChargeChannelRequest(ResultCallback onResult) : HttpRequest(std::move(onResult), "charge/channel") {}
};

}  // namespace qm
