#pragma once

#include <map>
#include <string>

#include "engine/sdl/sdl_handles.h"

namespace qm {

// PNG pictures loaded once by path. A file that cannot be loaded is logged once and draws nothing.
class PictureCache {
 public:
  explicit PictureCache(SDL_Renderer* renderer) : renderer_(renderer) {}

  SDL_Texture* Get(const std::string& path);

 private:
  SDL_Renderer* renderer_;
  std::map<std::string, TexturePtr> pictures_;
};

}  // namespace qm
