#pragma once

#include <cstdint>

namespace qm {

// Whether the board takes touches.
enum class PLAYSTATUS : int32_t {
  NONE = 0,  // before the first game
  RUN = 1,
  STOP = 2,  // paused or game over
};

}  // namespace qm
