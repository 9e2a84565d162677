#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "net/game/http_request.h"

namespace qm {

// Starts a charge of one commodity through a channel; the path ends in the method (nothing
// for the default, keeping the trailing "/").
class ChargeCreateRequest : public HttpRequest {
 public:
  ChargeCreateRequest(std::string_view _method, std::string _channel, int32_t charge_id, ResultCallback onResult)
      : HttpRequest(std::move(onResult), "charge/create/" + std::string(_method)) {
    AddParam("name", std::move(_channel));
    AddParam("charge_id", charge_id);
  }
};

}  // namespace qm
