#pragma once

#include <map>
#include <string>

#include "engine/sdl/pixel_source.h"
#include "engine/sdl/tinted_copies.h"

namespace qm {

// PNG pictures loaded once by path. A file that cannot be loaded is logged once and draws nothing.
class PictureCache {
 public:
  explicit PictureCache(SDL_Renderer* renderer) : renderer_(renderer) {}

  // No pixels when the file cannot be loaded.
  TintedCopies::Source Get(const std::string& path);

 private:
  PixelSource Load(const std::string& path);

  SDL_Renderer* renderer_;
  std::map<std::string, PixelSource> pictures_;
};

}  // namespace qm
