#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "net/game/http_request.h"

namespace qm {

// A token for the identity check of a level.
class KYCTokenRequest : public HttpRequest {
 public:
  KYCTokenRequest(std::string kycLevel, ResultCallback onResult) : HttpRequest(std::move(onResult), "kyc/token") {
    AddParam("kyc_level", std::move(kycLevel));
  }
};

}  // namespace qm
