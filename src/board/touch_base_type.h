#pragma once

#include <cstdint>

namespace qm {

// What the primary touch did this frame.
enum class TouchBaseType : int32_t {
  TouchBegan = 0,
  TouchMove = 1,
  TouchFinished = 2,
};

}  // namespace qm
