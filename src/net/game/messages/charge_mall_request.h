/*
 * Asks for the shop catalogue with no parameters and the default transport options.
 */
#pragma once

#include <utility>

#include "net/game/http_request.h"

namespace qm {

// The shop catalogue.
class ChargeMallRequest : public HttpRequest {
 public:
  explicit ChargeMallRequest(ResultCallback onResult) : HttpRequest(std::move(onResult), "charge/mall") {}
};

}  // namespace qm
