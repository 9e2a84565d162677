#pragma once

#include "wire_params.h"

#include <string>
#include <string_view>

namespace qm::sandbox {

// The payment center's request signature: the parameters sorted by key, each as Base64(key)
// Base64(value) "&", then the application secret; lower-case hex MD5 of that text. The
// "signature" parameter itself is left out.
class PayCenterSignature {
 public:
  static std::string Compute(const WireParams& params, std::string_view appSecret);
};

}  // namespace qm::sandbox
