/*
 * Gathers startup messages sent to the root window: the constructor subscribes, then each
 * Messages() call drains the pending events, leaving an unfinished message in current_ for the
 * next call.
 */
#include "startup_listener.h"

#include <X11/Xlib.h>

#include <cstring>

namespace qm {

StartupListener::StartupListener(const std::string& display) {
  Display* d = XOpenDisplay(display.c_str());
  if (!d) return;
  XSelectInput(d, DefaultRootWindow(d), PropertyChangeMask);
  // The server must have handled the selection before the constructor returns, or early messages
  // would be missed.
  XSync(d, False);
  display_ = d;
}

StartupListener::~StartupListener() {
  if (display_) XCloseDisplay(static_cast<Display*>(display_));
}

std::vector<std::string> StartupListener::Messages() {
  auto* d = static_cast<Display*>(display_);
  if (!d) return {};
  const Atom begin = XInternAtom(d, "_NET_STARTUP_INFO_BEGIN", False);
  const Atom more = XInternAtom(d, "_NET_STARTUP_INFO", False);
  XSync(d, False);
  while (XPending(d) > 0) {
    XEvent e;
    XNextEvent(d, &e);
    if (e.type != ClientMessage || (e.xclient.message_type != begin && e.xclient.message_type != more)) continue;
    if (e.xclient.message_type == begin) current_.clear();
    const size_t length = strnlen(e.xclient.data.b, sizeof e.xclient.data.b);
    current_.append(e.xclient.data.b, length);
    // A NUL within the 20 bytes ends the message: 45 characters come as 20, 20 and 5.
    if (length < sizeof e.xclient.data.b) messages_.push_back(current_);
  }
  return messages_;
}

}  // namespace qm
