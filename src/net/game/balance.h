#pragma once

#include <cstdint>

#include "net/common/json.h"

namespace qm {

// A money record inside game-server replies.
struct Balance {
  double money = 0;
  int32_t chips = 0;
  double bonus = 0;

  [[nodiscard]] double Cash() const { return money + bonus; }
  [[nodiscard]] int32_t Diamond() const { return chips; }
};
QM_JSON_DECLARE(Balance)

}  // namespace qm
