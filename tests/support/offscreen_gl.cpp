/*
 * Steers SDL to its offscreen video driver and GL renderer through process-wide settings that last
 * as long as the object, so it must be made before the engine.
 */
#include "support/offscreen_gl.h"

#include <SDL.h>

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <vector>

namespace qm {

std::string DrawTargetName(const ::testing::TestParamInfo<DrawTarget>& target) {
  return target.param == DrawTarget::Gl ? "Gl" : "Software";
}

OffscreenGl::OffscreenGl() {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
}

OffscreenGl::~OffscreenGl() {
  SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
  unsetenv("SDL_VIDEODRIVER");
}

void OffscreenGl::Choose(Engine::Options& options) {
  options.offscreen = false;
  options.backend = RenderTarget::Backend::Gl;
  options.fixedStep = true;
}

bool OffscreenGl::Drawing(Engine& engine) { return !engine.renderer().target().software(); }

void OffscreenGl::KeepLibrariesLoaded() {
  std::vector<std::string> loaded;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t /*size*/, void* names) {
        if (info->dlpi_name && *info->dlpi_name)
          static_cast<std::vector<std::string>*>(names)->emplace_back(info->dlpi_name);
        return 0;
      },
      &loaded);
  // Done after the walk, so nothing is opened while the loader's list is being read. NOLOAD finds
  // only libraries already present, and NODELETE keeps them mapped after SDL closes its handles.
  for (const std::string& name : loaded) dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace qm
