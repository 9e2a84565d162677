#pragma once

#include <utility>

#include "net/game/http_request.h"

namespace qm {

// The channel the server recommends, with its extra inputs.
class ChargeRecommendChannelRequest : public HttpRequest {
 public:
  explicit ChargeRecommendChannelRequest(ResultCallback onResult)
      : HttpRequest(std::move(onResult), "charge/recommend/channel") {}
};

}  // namespace qm
