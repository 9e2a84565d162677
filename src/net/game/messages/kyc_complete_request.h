/*
 * Submits the level and type of a finished identity check as two parameters, with the default
 * transport options.
 */
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "net/game/http_request.h"

namespace qm {

// Reports a finished identity check.
class KYCCompleteRequest : public HttpRequest {
 public:
  KYCCompleteRequest(std::string kycLevel, int32_t authType, ResultCallback onResult)
      : HttpRequest(std::move(onResult), "kyc/submit") {
    AddParam("kyc_level", std::move(kycLevel));
    // The authType argument travels under the name kyc_type.
    AddParam("kyc_type", authType);
  }
};

}  // namespace qm
