#pragma once

#include <cstdint>

#include "net/common/json.h"

namespace qm {

// The attribution adjustment a charge reply may carry.
struct AdjustData {
  double amount = 0;
  int32_t is_push = 0;
};
QM_JSON_DECLARE(AdjustData)

}  // namespace qm
