#pragma once

#include <utility>

#include "net/game/http_request.h"

namespace qm {

// Sends the extra inputs of a channel's form.
class ChargeFormCommitRequest : public HttpRequest {
 public:
  explicit ChargeFormCommitRequest(ResultCallback onResult) : HttpRequest(std::move(onResult), "charge/form/commit") {
    timeout = 150;
  }
};

}  // namespace qm
