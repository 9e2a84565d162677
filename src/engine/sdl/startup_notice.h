#pragma once

#include <SDL.h>

#include <string>

namespace qm {

// The launcher's startup notification (DESKTOP_STARTUP_ID, X11): the window carries the id as
// _NET_STARTUP_ID, and once the first frame shows the "remove" message tells the launcher the
// start is complete, so its busy cursor ends. Programs the game starts later do not inherit
// the id. Without an id, or on another video driver, nothing is done.
class StartupNotice {
 public:
  // Takes the id out of the environment.
  StartupNotice();

  void Mark(SDL_Window* window) const;
  // Once; later calls do nothing.
  void Complete(SDL_Window* window);
  [[nodiscard]] const std::string& Id() const { return id_; }

  // The startup message that ends the start of `id`, quoted as the protocol asks.
  static std::string RemoveMessage(const std::string& id);

 private:
  std::string id_;
};

}  // namespace qm
