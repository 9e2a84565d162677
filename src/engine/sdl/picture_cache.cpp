/*
 * Reads a picture file the first time its path is asked for and answers later calls from a map.
 */
#include "engine/sdl/picture_cache.h"

#include <SDL_image.h>

#include "engine/core/log.h"

namespace qm {

TintedCopies::Source PictureCache::Get(const std::string& path) {
  auto it = pictures_.find(path);
  // A failed load is stored as well, as an entry without a texture, so that path is not read or
  // logged again.
  if (it == pictures_.end()) it = pictures_.emplace(path, Load(path)).first;
  if (!it->second.texture()) return {};
  return it->second.source();
}

PixelSource PictureCache::Load(const std::string& path) {
  SurfacePtr loaded(IMG_Load(path.c_str()));
  if (!loaded) {
    Log::Error("cannot load picture " + path + ": " + IMG_GetError());
    return {};
  }
  PixelSource p =
      PixelSource::Make(renderer_, SurfacePtr(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0)));
  if (!p.texture()) Log::Error("cannot load picture " + path + ": " + SDL_GetError());
  return p;
}

}  // namespace qm
