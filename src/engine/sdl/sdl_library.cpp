#include "engine/sdl/sdl_library.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/app_identity.h"
#include "engine/core/log.h"

namespace qm {
namespace {
// IMG_Quit is not counted like the others, so we count its users ourselves.
int imageUsers = 0;
// Holders while SIGHUP is made a SIGTERM.
int hangUpUsers = 0;

// SDL turns SIGINT and SIGTERM into a quit event, so the program saves and ends as when its
// window is closed. A closed terminal sends SIGHUP, which SDL's handler passes over: it is made
// a SIGTERM. A hang-up the caller ignores (nohup) stays ignored.
void HangUpAsTerminate(int /*signal*/) { std::raise(SIGTERM); }

bool HandleHangUp() {
  struct sigaction term {};
  struct sigaction hangUp {};
  if (sigaction(SIGTERM, nullptr, &term) != 0 || sigaction(SIGHUP, nullptr, &hangUp) != 0) return false;
  const bool sdlHandles =
      (term.sa_flags & SA_SIGINFO) != 0 || (term.sa_handler != SIG_DFL && term.sa_handler != SIG_IGN);
  if (!sdlHandles || (hangUp.sa_flags & SA_SIGINFO) != 0 || hangUp.sa_handler != SIG_DFL) return false;
  struct sigaction ours {};
  ours.sa_handler = &HangUpAsTerminate;
  sigemptyset(&ours.sa_mask);
  return sigaction(SIGHUP, &ours, nullptr) == 0;
}

// SDL's own messages join our log instead of going to stderr on their own.
void ForwardSdlLog(void* /*user*/, int /*category*/, SDL_LogPriority priority, const char* message) {
  const std::string line = std::string("SDL: ") + message;
  if (priority >= SDL_LOG_PRIORITY_ERROR)
    Log::Error(line);
  else if (priority >= SDL_LOG_PRIORITY_WARN)
    Log::Warning(line);
  else
    Log::Info(line);
}
}  // namespace

SdlLibrary::SdlLibrary(bool video) {
  SDL_LogSetOutputFunction(&ForwardSdlLog, nullptr);
  // The name the sound server and the window list show.
  SDL_SetHint(SDL_HINT_APP_NAME, AppIdentity::Current().name.c_str());
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_ROLE, "game");
  // SDL reads the Wayland app id from the environment only; one set by the person wins.
  if (const std::string& id = AppIdentity::Current().desktopId; video && !id.empty())
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", id.c_str(), 0);
  // A click that brings the focus back (from the payment page's window) is a click: the page's
  // close button above it works at the first press.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // Game controllers in every mode: a pad plugged in offscreen is still logged and read.
  const unsigned wanted = (video ? SDL_INIT_VIDEO : 0u) | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER;
  if (SDL_InitSubSystem(wanted) != 0) {
    error_ = std::string("SDL: ") + SDL_GetError();
    return;
  }
  subsystems_ = wanted;
  if (hangUpUsers > 0 || HandleHangUp()) {
    ++hangUpUsers;
    hangUp_ = true;
  }
  // Without a display SDL settles for a driver that draws nowhere, and a window nobody sees
  // would run until killed.
  // A driver asked for by name (SDL_VIDEODRIVER) is what the caller wants.
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (video && (!asked || !*asked)) {
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string_view name = driver ? driver : "";
    if (name.empty() || name == "offscreen" || name == "dummy") {
      error_ =
          "no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not set or cannot be reached); "
          "--offscreen runs without one";
      return;
    }
  }
  if (TTF_Init() != 0) {
    error_ = std::string("SDL_ttf: ") + TTF_GetError();
    return;
  }
  fonts_ = true;
  if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
    error_ = std::string("SDL_image: ") + IMG_GetError();
    return;
  }
  images_ = true;
  ++imageUsers;
}

SdlLibrary::~SdlLibrary() {
  if (images_ && --imageUsers == 0) IMG_Quit();
  if (fonts_) TTF_Quit();
  if (hangUp_ && --hangUpUsers == 0) signal(SIGHUP, SIG_DFL);
  if (subsystems_ != 0) SDL_QuitSubSystem(subsystems_);
}

}  // namespace qm
