#pragma once

#include <SDL.h>

namespace qm {

// The program's icon (the shipped SVG <folder>.svg, the same picture the desktop's icon theme
// gets) on a window.
class WindowIcon {
 public:
  static constexpr int kSize = 256;

  // False (logged) when the icon cannot be found or drawn; the window keeps the desktop's default.
  static bool Apply(SDL_Window* window);
};

}  // namespace qm
