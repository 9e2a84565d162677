#pragma once

#include <cstdint>

#include "engine/core/math.h"

namespace qm {

// One remembered dot of the undo record: its level and its cell.
struct SimpleDot {
  SimpleDot(int32_t level, Vec2 cell) : numberLevel(level), mPos(cell) {}

  int32_t numberLevel;
  Vec2 mPos;
};

}  // namespace qm
