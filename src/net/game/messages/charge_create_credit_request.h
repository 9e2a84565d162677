#pragma once

#include <utility>

#include "net/game/http_request.h"

namespace qm {

// Starts a card charge on the game server.
class ChargeCreateCreditRequest : public HttpRequest {
 public:
  explicit ChargeCreateCreditRequest(ResultCallback onResult)
      : HttpRequest(std::move(onResult), "charge/create/credit_card") {}
};

}  // namespace qm
