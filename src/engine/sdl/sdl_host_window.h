#pragma once

#include <SDL.h>

#include "engine/services/host_window.h"

namespace qm {

// The SDL window as the host of other programs' windows. Keeping a window above it uses X11's
// transient-for hint; on other video drivers that is not available and only logged.
class SdlHostWindow final : public HostWindow {
 public:
  explicit SdlHostWindow(SDL_Window* window) : window_(window) {}

  [[nodiscard]] Vec2 DesktopOf(Vec2 px) const override;
  [[nodiscard]] float PointsPerPixel() const override;
  bool KeepAbove(pid_t pid) override;

 private:
  SDL_Window* window_;
  bool reportedNoX11_ = false;
};

}  // namespace qm
