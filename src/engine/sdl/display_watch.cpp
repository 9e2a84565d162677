/*
 * Xlib's handler is a plain function without an argument for an object, so one file-wide pointer
 * leads it to the callback held by the watch.
 */
#include "engine/sdl/display_watch.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <utility>

#include "engine/core/log.h"

namespace qm {
namespace {

// The watch's callback while one watches.
std::function<void()>* watcher = nullptr;

int Lost(Display* /*display*/) {
  Log::Error("window: the display has gone away; the program ends");
  // Cleared before the call, so the callback runs at most once even if the handler is entered
  // again.
  if (std::function<void()>* lost = std::exchange(watcher, nullptr); lost && *lost) (*lost)();
  return 0;
}

}  // namespace

DisplayWatch::DisplayWatch(SDL_Window* window, std::function<void()> lost) : lost_(std::move(lost)) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  watcher = &lost_;
  watching_ = true;
  XSetIOErrorHandler(&Lost);
}

DisplayWatch::~DisplayWatch() {
  if (!watching_) return;
  XSetIOErrorHandler(nullptr);
  if (watcher == &lost_) watcher = nullptr;
}

}  // namespace qm
