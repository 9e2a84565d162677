/*
 * Loads a picture the first time its path is asked for and answers later requests from a map. A
 * failed load is stored as well, as an entry without a texture, so the file is not tried again.
 */
#include "engine/sdl/picture_cache.h"

#include <SDL_image.h>

#include "engine/core/log.h"

namespace qm {

TintedCopies::Source PictureCache::Get(const std::string& path) {
  auto it = pictures_.find(path);
  if (it == pictures_.end()) it = pictures_.emplace(path, Load(path)).first;
  const Picture& p = it->second;
  if (!p.texture) return {};
  // Borrowed pointers: the cache keeps ownership of both.
  return {p.texture.get(), p.pixels.get(), p.id};
}

PictureCache::Picture PictureCache::Load(const std::string& path) {
  Picture p;
  SurfacePtr loaded(IMG_Load(path.c_str()));
  if (!loaded) {
    Log::Error("cannot load picture " + path + ": " + IMG_GetError());
    return p;
  }
  p.pixels.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  if (p.pixels) p.texture.reset(SDL_CreateTextureFromSurface(renderer_, p.pixels.get()));
  if (!p.texture) {
    Log::Error("cannot load picture " + path + ": " + SDL_GetError());
    // Without a texture the pixels go too, so a failed entry is wholly empty.
    p.pixels.reset();
    return p;
  }
  SDL_SetTextureBlendMode(p.texture.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(p.texture.get(), SDL_ScaleModeLinear);
  p.id = TintedCopies::NewSourceId();
  return p;
}

}  // namespace qm
