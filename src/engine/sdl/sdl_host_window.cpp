#include "engine/sdl/sdl_host_window.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <vector>

#include "engine/core/log.h"

namespace qm {
namespace {

// The process id a window says it belongs to (_NET_WM_PID), or 0.
pid_t PidOf(Display* display, Window window, Atom pidAtom) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  pid_t pid = 0;
  if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
          Success &&
      data != nullptr && format == 32 && count == 1) {
    pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
  }
  if (data != nullptr) XFree(data);
  return pid;
}

// The windows under `parent` (down to `depth` levels) that belong to `pid`.
void FindWindowsOf(Display* display, Window parent, Atom pidAtom, pid_t pid, int depth, std::vector<Window>& found) {
  Window root = 0;
  Window up = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, parent, &root, &up, &children, &count) == 0) return;
  for (unsigned int i = 0; i < count; ++i) {
    if (PidOf(display, children[i], pidAtom) == pid)
      found.push_back(children[i]);
    else if (depth > 0)
      FindWindowsOf(display, children[i], pidAtom, pid, depth - 1, found);
  }
  if (children != nullptr) XFree(children);
}

// Other programs' windows may go at any moment between two requests about them; Xlib's own
// handler would end this program over that.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// _MOTIF_WM_HINTS: the decorations field is set.
constexpr long kMotifDecorations = 2;

// The top-level windows of `pid`.
std::vector<Window> WindowsOf(const SDL_SysWMinfo& info, pid_t pid) {
  Display* display = info.info.x11.display;
  std::vector<Window> found;
  const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
  if (pidAtom == None) return found;
  // Top-level windows sit at most a frame or two below the root.
  FindWindowsOf(display, DefaultRootWindow(display), pidAtom, pid, 2, found);
  return found;
}

}  // namespace

Vec2 SdlHostWindow::DesktopOf(Vec2 px) const {
  int x = 0;
  int y = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  const float scale = PointsPerPixel();
  return {static_cast<float>(x) + px.x * scale, static_cast<float>(y) + px.y * scale};
}

float SdlHostWindow::PointsPerPixel() const {
  int points = 0;
  int h = 0;
  int pixels = 0;
  SDL_GetWindowSize(window_, &points, &h);
  SDL_GetWindowSizeInPixels(window_, &pixels, &h);
  return pixels > 0 ? static_cast<float>(points) / static_cast<float>(pixels) : 1.0f;
}

bool SdlHostWindow::X11(SDL_SysWMinfo& info) {
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window_, &info) && info.subsystem == SDL_SYSWM_X11) return true;
  if (!reportedNoX11_) Log::Info("host window: no X11 window; the browser window is not kept above the game");
  reportedNoX11_ = true;
  return false;
}

bool SdlHostWindow::KeepAbove(pid_t pid) {
  SDL_SysWMinfo info;
  if (!X11(info)) return false;
  Display* display = info.info.x11.display;
  XSync(display, False);
  const auto previous = XSetErrorHandler(&IgnoreXError);
  const std::vector<Window> browser = WindowsOf(info, pid);
  const Atom motif = XInternAtom(display, "_MOTIF_WM_HINTS", False);
  // Flags, functions, decorations, input mode, status: no frame of the window manager's.
  const long noFrame[5] = {kMotifDecorations, 0, 0, 0, 0};
  for (const Window window : browser) {
    XSetTransientForHint(display, window, info.info.x11.window);
    XChangeProperty(display, window, motif, motif, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(noFrame),
                    5);
    XRaiseWindow(display, window);
  }
  XSync(display, False);
  XSetErrorHandler(previous);
  if (browser.empty()) return false;
  Log::Info("host window: the browser's window is kept above the game");
  return true;
}

void SdlHostWindow::Release(pid_t pid) {
  SDL_SysWMinfo info;
  if (!X11(info)) return;
  Display* display = info.info.x11.display;
  XSync(display, False);
  const auto previous = XSetErrorHandler(&IgnoreXError);
  for (const Window window : WindowsOf(info, pid)) XDeleteProperty(display, window, XA_WM_TRANSIENT_FOR);
  // Done before the browser is asked to minimise: the window manager sees the two in this order.
  XSync(display, False);
  XSetErrorHandler(previous);
}

void SdlHostWindow::TakeFocus() {
  SDL_RaiseWindow(window_);
  SDL_SysWMinfo info;
  if (!X11(info)) return;
  Display* display = info.info.x11.display;
  // Raising alone does not move the focus under every window manager: ask it to activate us.
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = info.info.x11.window;
  event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = 1;  // from an application
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(display);
}

}  // namespace qm
