#include "engine/sdl/picture_cache.h"

#include <SDL_image.h>

#include "engine/core/log.h"

namespace qm {

SDL_Texture* PictureCache::Get(const std::string& path) {
  if (auto it = pictures_.find(path); it != pictures_.end()) return it->second.get();
  TexturePtr texture(IMG_LoadTexture(renderer_, path.c_str()));
  if (texture) {
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
  } else {
    Log::Error("cannot load picture " + path + ": " + IMG_GetError());
  }
  SDL_Texture* raw = texture.get();
  pictures_[path] = std::move(texture);
  return raw;
}

}  // namespace qm
