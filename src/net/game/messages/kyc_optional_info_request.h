#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "net/game/http_request.h"

namespace qm {

// The optional identity check offered for a level.
class KYCOptionalInfoRequest : public HttpRequest {
 public:
  KYCOptionalInfoRequest(std::string kycLevel, ResultCallback onResult) : HttpRequest(std::move(onResult), "kyc/info") {
    AddParam("kyc_level", std::move(kycLevel));
  }
};

}  // namespace qm
