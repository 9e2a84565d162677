/*
 * Turns a dot's number level into its display colour by wrapping round a fixed palette, so no
 * level is without one.
 */
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/math.h"

namespace qm {

// The dot colours; level L uses entry L mod 18.
class LevelColor {
 public:
  static constexpr std::array<Color, 18> kColors = {
      Color::Rgb(196, 229, 56), Color::Rgb(0, 155, 235),  Color::Rgb(0, 87, 255),  Color::Rgb(255, 95, 255),
      Color::Rgb(196, 0, 122),  Color::Rgb(255, 133, 23), Color::Rgb(0, 129, 0),   Color::Rgb(255, 22, 49),
      Color::Rgb(83, 20, 184),  Color::Rgb(255, 87, 98),  Color::Rgb(194, 30, 92), Color::Rgb(99, 65, 78),
      Color::Rgb(20, 100, 169), Color::Rgb(9, 115, 119),  Color::Rgb(108, 55, 37), Color::Rgb(41, 63, 101),
      Color::Rgb(84, 33, 131),  Color::Rgb(0, 0, 0),
  };

  static constexpr Color Of(int32_t level) {
    constexpr int32_t n = static_cast<int32_t>(kColors.size());
    // C++ % keeps the dividend's sign, hence the added n: level -1 gives -1, then 17, entry 17;
    // level 20 gives entry 2.
    return kColors[static_cast<size_t>(((level % n) + n) % n)];
  }
};

}  // namespace qm
