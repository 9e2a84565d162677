#pragma once

#include <sys/types.h>

#include "engine/core/math.h"

namespace qm {

// The program's own window on the desktop, for windows of other programs that belong to it (the
// payment page's browser window): where a point of it lies on the desktop, keeping such a window
// above it, and letting it go again without the window manager treating the two as one.
class HostWindow {
 public:
  HostWindow();
  virtual ~HostWindow();
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;

  // The window made last, until it goes; nullptr offscreen.
  static HostWindow* Main() { return main_; }

  // The desktop position (in desktop points) of the window's output pixel `px`, and how many
  // desktop points one output pixel is.
  [[nodiscard]] virtual Vec2 DesktopOf(Vec2 px) const = 0;
  [[nodiscard]] virtual float PointsPerPixel() const = 0;
  // Makes the top-level window of process `pid` a transient of this one (kept above it, never
  // behind it); false while the process shows no window yet.
  virtual bool KeepAbove(pid_t pid) = 0;
  // Undoes KeepAbove for the windows of `pid`, so that minimising or closing them leaves this
  // window as it is (a window manager minimises a transient together with its owner).
  virtual void Release(pid_t pid) = 0;
  // Raises this window and gives it the keyboard focus (after another program's window went).
  virtual void TakeFocus() = 0;

 private:
  static inline HostWindow* main_ = nullptr;
};

}  // namespace qm
