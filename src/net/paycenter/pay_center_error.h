#pragma once

#include <cstdint>
#include <string>

#include "net/common/json.h"

namespace qm {

// The `error` member of a payment-center reply. A record of its own, not one nested in the
// envelope: a nested class with member initialisers is not default-constructible (for every
// compiler's `get<>`) until the envelope is complete.
struct PayCenterError {
  // The server has no order under the number or app order id asked about.
  static constexpr int32_t kNoSuchOrder = 4004;

  int32_t error_code = 0;
  std::string error_msg;
};
QM_JSON_DECLARE(PayCenterError)

}  // namespace qm
