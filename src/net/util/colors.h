#pragma once

#include <array>

#include "engine/core/math.h"

namespace qm {

// A small palette of bright, distinct colours for highlights, with a random pick.
class Colors {
 public:
  static constexpr std::array<Color, 9> Palette = {
      Color::Rgb(0xE5, 0x39, 0x35),  // red
      Color::Rgb(0xFB, 0x8C, 0x00),  // orange
      Color::Rgb(0xFD, 0xD8, 0x35),  // yellow
      Color::Rgb(0x43, 0xA0, 0x47),  // green
      Color::Rgb(0x00, 0xAC, 0xC1),  // cyan
      Color::Rgb(0x1E, 0x88, 0xE5),  // blue
      Color::Rgb(0x8E, 0x24, 0xAA),  // purple
      Color::Rgb(0xD8, 0x1B, 0x60),  // pink
      Color::Rgb(0x6D, 0x4C, 0x41),  // brown
  };

  static constexpr Color Gold = Color::Rgb(0xFF, 0xC1, 0x07);
  static constexpr Color Silver = Color::Rgb(0xBD, 0xBD, 0xBD);
  static constexpr Color Success = Color::Rgb(0x00, 0xC8, 0x53);
  static constexpr Color Failure = Color::Rgb(0xFF, 0x17, 0x44);

  // One palette entry, drawn from the shared generator.
  static Color RandomColor();
};

}  // namespace qm
