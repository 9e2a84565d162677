#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "net/game/http_request.h"

namespace qm {

// The identity-check state of a level.
class KYCStatusRequest : public HttpRequest {
 public:
  KYCStatusRequest(std::string kycLevel, ResultCallback onResult) : HttpRequest(std::move(onResult), "kyc/status") {
    AddParam("kyc_level", std::move(kycLevel));
  }
};

}  // namespace qm
