#pragma once

#include <SDL.h>

#include "engine/services/host_window.h"

struct SDL_SysWMinfo;

namespace qm {

// The SDL window as the host of other programs' windows. Keeping a window above it uses X11's
// transient-for hint; on other video drivers that is not available and only logged.
class SdlHostWindow final : public HostWindow {
 public:
  explicit SdlHostWindow(SDL_Window* window) : window_(window) {}

  [[nodiscard]] Vec2 DesktopOf(Vec2 px) const override;
  [[nodiscard]] float PointsPerPixel() const override;
  bool KeepAbove(pid_t pid) override;
  void Release(pid_t pid) override;
  void TakeFocus() override;

 private:
  // The X11 display and window, or false (logged once) on another video driver.
  bool X11(SDL_SysWMinfo& info);
  SDL_Window* window_;
  bool reportedNoX11_ = false;
};

}  // namespace qm
