#pragma once

#include <SDL.h>

#include <functional>

namespace qm {

// Notices the window's display going away (the desktop session ended, the X server quit).
// Xlib then ends the program from inside the event wait; `lost` runs just before, so what must
// be kept can be saved. Without an X11 window it watches nothing. One at a time.
class DisplayWatch {
 public:
  DisplayWatch(SDL_Window* window, std::function<void()> lost);
  ~DisplayWatch();
  DisplayWatch(const DisplayWatch&) = delete;
  DisplayWatch& operator=(const DisplayWatch&) = delete;

 private:
  std::function<void()> lost_;
  bool watching_ = false;
};

}  // namespace qm
