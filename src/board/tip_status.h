#pragma once

#include <cstdint>

namespace qm {

// The tip mode the board is in.
enum class TIPSTATUS : int32_t {
  NONE = 0,
  LIGHT = 1,   // possible links highlighted
  REMOVE = 2,  // the next tap removes a dot
};

}  // namespace qm
