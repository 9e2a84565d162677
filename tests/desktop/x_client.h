#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qm {

// A window test's connection to its X server, used as a person's hands and eyes: finds top-level
// windows (by _NET_WM_PID or WM_CLASS), reads their place, size, pixels and window-manager state,
// and moves the pointer, clicks, drags and presses keys through XTest (real device events, which
// go where the window manager sends them, not to a chosen window).
// Xlib stays inside x_client.cpp: its macros (None, Status, Bool, ...) would clash with names
// elsewhere.
class XClient {
 public:
  // An X window id (Xlib's Window).
  using WindowId = unsigned long;
  static constexpr WindowId kNoWindow = 0;

  struct Geometry {
    int x = 0;  // the client area's top-left corner on the screen
    int y = 0;
    int width = 0;
    int height = 0;
  };
  // 24-bit pixels of a window, row by row from the top-left.
  struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> rgb;  // 0xRRGGBB
    [[nodiscard]] uint32_t At(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
  };
  // WM_STATE's first field.
  enum class WmState { kAbsent = -1, kWithdrawn = 0, kNormal = 1, kIconic = 3 };

  // Throws std::runtime_error when the display cannot be opened.
  explicit XClient(const std::string& display);
  ~XClient();
  XClient(const XClient&) = delete;
  XClient& operator=(const XClient&) = delete;

  [[nodiscard]] int ScreenWidth() const;
  [[nodiscard]] int ScreenHeight() const;
  // A window manager has named itself on the root window (_NET_SUPPORTING_WM_CHECK).
  [[nodiscard]] bool WindowManagerRunning() const;

  // Client windows the window manager manages (they carry WM_STATE), in stacking order.
  [[nodiscard]] std::vector<WindowId> ManagedWindows() const;
  [[nodiscard]] std::vector<WindowId> WindowsOfPid(pid_t pid) const;
  // WM_CLASS's class part ("quillomar", "Chromium").
  [[nodiscard]] std::vector<WindowId> WindowsOfClass(const std::string& windowClass) const;
  [[nodiscard]] std::string Title(WindowId w) const;
  [[nodiscard]] Geometry WindowGeometry(WindowId w) const;
  [[nodiscard]] bool Viewable(WindowId w) const;
  [[nodiscard]] WmState State(WindowId w) const;
  // The atom names of _NET_WM_STATE ("_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_HIDDEN", ...).
  [[nodiscard]] std::vector<std::string> NetWmState(WindowId w) const;
  // The window the manager calls active (_NET_ACTIVE_WINDOW on the root), or kNoWindow.
  [[nodiscard]] WindowId ActiveWindow() const;
  // The window's pixels as the screen shows them (a window on top of it shows instead).
  [[nodiscard]] Pixels Grab(WindowId w) const;

  // The pointer at screen pixels; button 1 pressed or released there.
  void MoveTo(int x, int y);
  void ButtonDown();
  void ButtonUp();
  // Keys by keysym name joined with '+' ("ctrl+q", "shift+Tab", "F11", "Return"); pressed in
  // order and released in reverse.
  void Key(const std::string& combination);
  // Makes every request so far reach the server.
  void Sync();

 private:
  struct Connection;
  std::unique_ptr<Connection> c_;
};

}  // namespace qm
