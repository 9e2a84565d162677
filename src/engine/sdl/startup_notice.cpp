/*
 * Carries the launcher's startup id from the environment to the X11 desktop. The constructor takes
 * the id, Mark writes it on the window as a property, and Complete broadcasts the closing message
 * through the root window. The stored id is the shared state: once Complete empties it, both
 * methods return early.
 */
#include "engine/sdl/startup_notice.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/core/log.h"

namespace qm {
namespace {

constexpr const char* kVariable = "DESKTOP_STARTUP_ID";
// A client message carries 20 bytes of the text.
constexpr size_t kChunk = 20;

bool X11Of(SDL_Window* window, Display*& display, Window& x11) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  // SDL checks the version filled in above, so that must come first. The outputs are written only
  // on success.
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  display = info.info.x11.display;
  x11 = info.info.x11.window;
  return true;
}

}  // namespace

StartupNotice::StartupNotice() {
  if (const char* id = std::getenv(kVariable)) id_ = id;
  // The id is copied before this, as getenv's pointer leads into the environment.
  unsetenv(kVariable);
}

std::string StartupNotice::RemoveMessage(const std::string& id) {
  std::string quoted;
  for (const char c : id) {
    // An id of a"b is sent as a\"b, so the quote inside does not end the value.
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return "remove: ID=\"" + quoted + "\"";
}

void StartupNotice::Mark(SDL_Window* window) const {
  Display* display = nullptr;
  Window x11 = 0;
  if (id_.empty() || !X11Of(window, display, x11)) return;
  XChangeProperty(display, x11, XInternAtom(display, "_NET_STARTUP_ID", False),
                  XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(id_.data()), static_cast<int>(id_.size()));
  XFlush(display);
}

void StartupNotice::Complete(SDL_Window* window) {
  Display* display = nullptr;
  Window x11 = 0;
  if (id_.empty()) return;
  if (!X11Of(window, display, x11)) {
    Log::Info("startup: no X11 window; the launcher learns of the start from the window itself");
    id_.clear();
    return;
  }
  // With its closing NUL, in 20-byte pieces: the first says a message begins.
  const std::string message = RemoveMessage(id_);
  // A 30 character id makes a message of 43 bytes, 44 with the NUL, sent as pieces of 20, 20 and
  // 4.
  const size_t length = message.size() + 1;
  const Atom begin = XInternAtom(display, "_NET_STARTUP_INFO_BEGIN", False);
  const Atom more = XInternAtom(display, "_NET_STARTUP_INFO", False);
  const Window root = DefaultRootWindow(display);
  for (size_t at = 0; at < length; at += kChunk) {
    // Zeroed for each piece, so the bytes after a short last one are 0.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.display = display;
    event.xclient.window = x11;
    event.xclient.message_type = at == 0 ? begin : more;
    event.xclient.format = 8;
    std::memcpy(event.xclient.data.b, message.c_str() + at, std::min(kChunk, length - at));
    XSendEvent(display, root, False, PropertyChangeMask, &event);
  }
  // Xlib only queues the events; this sends them without waiting for an answer.
  XFlush(display);
  Log::Info("startup: told the launcher that the game has started");
  id_.clear();
}

}  // namespace qm
