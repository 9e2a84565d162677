#pragma once

#include <cstdint>

#include "net/common/json_helper.h"

namespace qm {

// The attribution adjustment a charge reply may carry.
struct AdjustData {
  double amount = 0;
  int32_t is_push = 0;
};
QM_JSON_RECORD(AdjustData, amount, is_push)

}  // namespace qm
