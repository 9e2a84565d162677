#include "engine/sdl/alsa_quiet.h"

#include <dlfcn.h>

namespace qm {
namespace {

using ErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using SetErrorHandler = int (*)(ErrorHandler);

void Silent(const char* /*file*/, int /*line*/, const char* /*function*/, int /*err*/, const char* /*fmt*/, ...) {}

}  // namespace

void AlsaQuiet::Install() {
  static const bool installed = [] {
    // Kept loaded for the whole run: SDL opens the same library and so sees the same handler.
    void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!library) return false;
    const auto set = reinterpret_cast<SetErrorHandler>(dlsym(library, "snd_lib_error_set_handler"));
    return set && set(&Silent) == 0;
  }();
  static_cast<void>(installed);
}

}  // namespace qm
