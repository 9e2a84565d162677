#pragma once

#include <SDL.h>

namespace qm {

// Where a window's own area (without the desktop's frame) sits on the screen. SDL's answer can
// be off by the frame after the desktop has framed the window anew (out of fullscreen, after a
// resize by the frame); on X11 the server is asked instead.
class ClientPosition {
 public:
  // The top-left corner in screen pixels: the X server's answer, else SDL's.
  static void Get(SDL_Window* window, int& x, int& y);
};

}  // namespace qm
