/*
 * Takes SDL's window position first, then overwrites it on X11 with the window's corner translated
 * to root coordinates.
 */
#include "engine/sdl/client_position.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace qm {

void ClientPosition::Get(SDL_Window* window, int& x, int& y) {
  SDL_GetWindowPosition(window, &x, &y);
  SDL_SysWMinfo info;
  // SDL fills in the info only when its version is set beforehand.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  Window child = 0;
  int rootX = 0;
  int rootY = 0;
  if (XTranslateCoordinates(display, info.info.x11.window, DefaultRootWindow(display), 0, 0, &rootX, &rootY, &child)) {
    x = rootX;
    y = rootY;
  }
}

}  // namespace qm
