/*
 * Answers questions about windows from the properties, window tree and images the X server holds,
 * and sends pointer and key events through XTest. The window lists come from one recursive walk
 * down from the root, and the searches by process and by class filter its result. A question about
 * a window that has gone gets an empty, zero or false answer, because the constructor replaces
 * Xlib's error handler with one that returns. The input methods end with a sync, so the server has
 * processed their events by the time they return.
 */
#include "desktop/x_client.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <sstream>
#include <stdexcept>

namespace qm {
namespace {

// XGetImage on a window that is not viewable fails with BadMatch; that is an answer, not a crash.
int IgnoreErrors(Display* /*display*/, XErrorEvent* /*event*/) { return 0; }

}  // namespace

struct XClient::Connection {
  // Opened by XClient's constructor and closed by its destructor; the methods here only borrow it.
  Display* display = nullptr;

  [[nodiscard]] Atom Intern(const char* name) const { return XInternAtom(display, name, False); }
  // A property of 32-bit items (CARDINAL, ATOM, WINDOW, ...); empty when absent.
  [[nodiscard]] std::vector<unsigned long> Cardinals(Window w, const char* property, Atom type) const;
  // The managed windows at or below `w`.
  void Collect(Window w, std::vector<WindowId>& out) const;
};

XClient::XClient(const std::string& display) : c_(std::make_unique<Connection>()) {
  c_->display = XOpenDisplay(display.c_str());
  if (c_->display == nullptr) throw std::runtime_error("cannot open X display " + display);
  int event = 0;
  int error = 0;
  int major = 0;
  int minor = 0;
  if (XTestQueryExtension(c_->display, &event, &error, &major, &minor) == 0) {
    // The destructor does not run when a constructor throws, so the display is closed here.
    XCloseDisplay(c_->display);
    throw std::runtime_error("X display " + display + " has no XTest");
  }
  // The handler is one for the whole process, not for this connection; Xlib's default one would
  // end the test program at the first X error.
  XSetErrorHandler(IgnoreErrors);
}

XClient::~XClient() {
  if (c_->display != nullptr) XCloseDisplay(c_->display);
}

int XClient::ScreenWidth() const { return DisplayWidth(c_->display, DefaultScreen(c_->display)); }
int XClient::ScreenHeight() const { return DisplayHeight(c_->display, DefaultScreen(c_->display)); }

bool XClient::WindowManagerRunning() const {
  return !c_->Cardinals(DefaultRootWindow(c_->display), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty();
}

std::vector<unsigned long> XClient::Connection::Cardinals(Window w, const char* property, Atom type) const {
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> out;
  // Offset and length count 32-bit units, so at most 1024 items are read. A property of another
  // type than asked for comes back with no items.
  if (XGetWindowProperty(display, w, Intern(property), 0, 1024, False, type, &actualType, &format, &count, &after,
                         &data) == Success &&
      data != nullptr) {
    // Format 32 comes back as longs whatever the machine's word size.
    if (format == 32) {
      const auto* values = reinterpret_cast<const unsigned long*>(data);
      out.assign(values, values + count);
    }
    // Xlib allocated the data, so it is freed whatever its format was.
    XFree(data);
  }
  return out;
}

void XClient::Connection::Collect(Window w, std::vector<Window>& out) const {
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  // A length of 0 fetches none of the content: the actual type alone tells whether the property is
  // there, as it stays None when it is absent.
  if (XGetWindowProperty(display, w, Intern("WM_STATE"), 0, 0, False, AnyPropertyType, &actualType, &format, &count,
                         &after, &data) == Success) {
    if (data != nullptr) XFree(data);
    if (actualType != None) {
      out.push_back(w);
      // The walk does not go below a managed window. A window manager usually puts a client inside
      // a frame of its own, so the path is often root, frame, client.
      return;
    }
  }
  Window root = None;
  Window parent = None;
  Window* children = nullptr;
  unsigned int n = 0;
  if (XQueryTree(display, w, &root, &parent, &children, &n) == 0) return;
  // XQueryTree lists children from the bottom to the top, which gives the result its stacking
  // order.
  for (unsigned int i = 0; i < n; ++i) Collect(children[i], out);
  if (children != nullptr) XFree(children);
}

std::vector<XClient::WindowId> XClient::ManagedWindows() const {
  std::vector<XClient::WindowId> out;
  c_->Collect(DefaultRootWindow(c_->display), out);
  return out;
}

std::vector<XClient::WindowId> XClient::WindowsOfPid(pid_t pid) const {
  std::vector<XClient::WindowId> out;
  for (const WindowId w : ManagedWindows()) {
    const std::vector<unsigned long> p = c_->Cardinals(w, "_NET_WM_PID", XA_CARDINAL);
    // A window that does not state its process is left out.
    if (!p.empty() && p[0] == static_cast<unsigned long>(pid)) out.push_back(w);
  }
  return out;
}

std::vector<XClient::WindowId> XClient::WindowsOfClass(const std::string& windowClass) const {
  std::vector<XClient::WindowId> out;
  for (const WindowId w : ManagedWindows()) {
    XClassHint hint{};
    if (XGetClassHint(c_->display, w, &hint) == 0) continue;
    if (hint.res_class != nullptr && windowClass == hint.res_class) out.push_back(w);
    // XGetClassHint allocates the two strings separately, and the caller frees both, whether or
    // not the class matched.
    if (hint.res_name != nullptr) XFree(hint.res_name);
    if (hint.res_class != nullptr) XFree(hint.res_class);
  }
  return out;
}

std::string XClient::Title(WindowId w) const {
  XTextProperty text{};
  std::string title;
  if (XGetTextProperty(c_->display, w, &text, c_->Intern("_NET_WM_NAME")) != 0 && text.value != nullptr) {
    title.assign(reinterpret_cast<const char*>(text.value), text.nitems);
    XFree(text.value);
  }
  return title;
}

XClient::Geometry XClient::WindowGeometry(WindowId w) const {
  Geometry g;
  XWindowAttributes a{};
  if (XGetWindowAttributes(c_->display, w, &a) == 0) return g;
  Window child = None;
  // The attributes give a position relative to the parent, which may be the window manager's
  // frame, so the window's own (0, 0) is translated to the root instead.
  XTranslateCoordinates(c_->display, w, DefaultRootWindow(c_->display), 0, 0, &g.x, &g.y, &child);
  g.width = a.width;
  g.height = a.height;
  return g;
}

bool XClient::Viewable(WindowId w) const {
  XWindowAttributes a{};
  return XGetWindowAttributes(c_->display, w, &a) != 0 && a.map_state == IsViewable;
}

XClient::WmState XClient::State(WindowId w) const {
  const Atom wmState = c_->Intern("WM_STATE");
  const std::vector<unsigned long> s = c_->Cardinals(w, "WM_STATE", wmState);
  // The first item is the state, so a 3 becomes kIconic. A missing property gives kAbsent, which
  // stays apart from kWithdrawn, a 0 that was really written.
  return s.empty() ? WmState::kAbsent : static_cast<WmState>(s[0]);
}

std::vector<std::string> XClient::NetWmState(WindowId w) const {
  std::vector<std::string> names;
  for (const unsigned long atom : c_->Cardinals(w, "_NET_WM_STATE", XA_ATOM)) {
    char* name = XGetAtomName(c_->display, atom);
    if (name != nullptr) {
      names.emplace_back(name);
      XFree(name);
    }
  }
  return names;
}

XClient::WindowId XClient::ActiveWindow() const {
  const std::vector<unsigned long> a = c_->Cardinals(DefaultRootWindow(c_->display), "_NET_ACTIVE_WINDOW", XA_WINDOW);
  return a.empty() ? kNoWindow : a[0];
}

XClient::Pixels XClient::Grab(WindowId w) const {
  Pixels p;
  XWindowAttributes a{};
  // A window that is gone, minimised or not mapped gives empty Pixels with width and height 0, so
  // a caller's range check turns every point away.
  if (XGetWindowAttributes(c_->display, w, &a) == 0 || a.map_state != IsViewable) return p;
  XImage* image = XGetImage(c_->display, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
  if (image == nullptr) return p;
  p.width = a.width;
  p.height = a.height;
  // Laid out as At reads it: in a window 100 wide, pixel (5, 2) is item 205.
  p.rgb.resize(static_cast<size_t>(p.width) * p.height);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) p.rgb[static_cast<size_t>(y) * p.width + x] = XGetPixel(image, x, y) & 0xFFFFFFU;
  XDestroyImage(image);
  return p;
}

void XClient::MoveTo(int x, int y) {
  XTestFakeMotionEvent(c_->display, DefaultScreen(c_->display), x, y, CurrentTime);
  Sync();
}

void XClient::ButtonDown() {
  XTestFakeButtonEvent(c_->display, 1, True, CurrentTime);
  Sync();
}

void XClient::ButtonUp() {
  XTestFakeButtonEvent(c_->display, 1, False, CurrentTime);
  Sync();
}

void XClient::Key(const std::string& combination) {
  // All names are turned into key codes before the first press, so an unknown name throws without
  // leaving a key held down.
  std::vector<KeyCode> codes;
  std::istringstream parts(combination);
  std::string part;
  while (std::getline(parts, part, '+')) {
    // The short modifier names are not keysym names, so they become the left-hand keys; other
    // parts must be spelled as Xlib knows them.
    std::string name = part;
    if (name == "ctrl") name = "Control_L";
    if (name == "shift") name = "Shift_L";
    if (name == "alt") name = "Alt_L";
    const KeySym sym = XStringToKeysym(name.c_str());
    const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(c_->display, sym);
    if (code == 0) throw std::runtime_error("no key for \"" + part + "\" in \"" + combination + "\"");
    codes.push_back(code);
  }
  for (const KeyCode c : codes) XTestFakeKeyEvent(c_->display, c, True, CurrentTime);
  std::reverse(codes.begin(), codes.end());
  for (const KeyCode c : codes) XTestFakeKeyEvent(c_->display, c, False, CurrentTime);
  Sync();
}

// XSync also waits until the server has processed the requests; False keeps events already queued
// instead of discarding them.
void XClient::Sync() { XSync(c_->display, False); }

}  // namespace qm
