#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "net/game/http_request.h"

namespace qm {

// Claims the reward of an optional identity check.
class KYCOptionalGetRewardRequest : public HttpRequest {
 public:
  KYCOptionalGetRewardRequest(std::string kycLevel, ResultCallback onResult)
      : HttpRequest(std::move(onResult), "kyc/reward") {
    AddParam("kyc_level", std::move(kycLevel));
    repeat = 3;
    repeatSpace = 1.0f;
  }
};

}  // namespace qm
