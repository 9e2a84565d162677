/*
 * Finds the program's SVG among the data files, rasterises it and sets it as the window's icon.
 */
#include "engine/sdl/window_icon.h"

#include <SDL_image.h>

#include <string>

#include "engine/core/app_identity.h"
#include "engine/core/log.h"
#include "engine/sdl/sdl_handles.h"
#include "engine/services/data_files.h"

namespace qm {

bool WindowIcon::Apply(SDL_Window* window) {
  const std::string file = AppIdentity::Current().folder + ".svg";
  const std::string path = DataFiles::Find(file);
  if (path.empty()) {
    Log::Warning("window: no icon " + file + " among the data files");
    return false;
  }
  SDL_RWops* in = SDL_RWFromFile(path.c_str(), "rb");
  // A file that cannot be opened leaves the icon empty and so shares the failure path below; the
  // stream is closed here, not by the loader.
  SurfacePtr icon(in ? IMG_LoadSizedSVG_RW(in, kSize, kSize) : nullptr);
  if (in) SDL_RWclose(in);
  if (!icon) {
    Log::Warning("window: cannot draw the icon " + path + ": " + IMG_GetError());
    return false;
  }
  SDL_SetWindowIcon(window, icon.get());
  return true;
}

}  // namespace qm
