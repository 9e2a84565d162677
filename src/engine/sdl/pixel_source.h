#pragma once

#include <SDL.h>

#include <cstdint>

#include "engine/sdl/sdl_handles.h"
#include "engine/sdl/tinted_copies.h"

namespace qm {

// A picture to draw (a text, a shape, an image): its texture, and the pixels that tinted and
// turned copies are made from. On the software renderer a texture is itself pixels in memory:
// they are read from it there instead of being held a second time.
class PixelSource {
 public:
  // Made from `pixels` (ARGB8888), blended and linearly scaled; empty when SDL cannot make the
  // texture.
  static PixelSource Make(SDL_Renderer* renderer, SurfacePtr pixels);

  [[nodiscard]] TintedCopies::Source source() const { return {texture_.get(), pixels_.get(), id_}; }
  [[nodiscard]] SDL_Texture* texture() const { return texture_.get(); }
  [[nodiscard]] int width() const { return pixels_ ? pixels_->w : 0; }
  [[nodiscard]] int height() const { return pixels_ ? pixels_->h : 0; }

 private:
  TexturePtr texture_;
  SurfacePtr pixels_;  // its own, or a view of the texture's on the software renderer
  uint64_t id_ = 0;
};

}  // namespace qm
