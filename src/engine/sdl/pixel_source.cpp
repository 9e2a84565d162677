/*
 * Turns a surface into a texture and keeps readable pixels beside it under a new source id. With
 * the software renderer, Make first tries Share, which swaps the surface for a view of the
 * texture's memory; elsewhere, or when that fails, texture and surface each hold the pixels.
 */
#include "engine/sdl/pixel_source.h"

#include <cstring>

namespace qm {
namespace {

bool SoftwareRenderer(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(renderer, &info) == 0 && info.name && std::strcmp(info.name, "software") == 0;
}

// The texture's own pixels, filled from `pixels`, with a surface that only points at them; the
// software renderer's textures are surfaces that stay where they are, locked or not.
bool Share(SDL_Renderer* renderer, SurfacePtr& pixels, TexturePtr& texture) {
  const int w = pixels->w;
  const int h = pixels->h;
  texture.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h));
  void* own = nullptr;
  int pitch = 0;
  if (!texture || SDL_LockTexture(texture.get(), nullptr, &own, &pitch) != 0) {
    texture.reset();
    return false;
  }
  // Four bytes a pixel: 10 pixels make a 40-byte row. Rows are copied one by one because the two
  // pitches may differ.
  const auto row = static_cast<size_t>(w) * 4;
  for (int y = 0; y < h; ++y)
    std::memcpy(static_cast<char*>(own) + static_cast<ptrdiff_t>(y) * pitch,
                static_cast<const char*>(pixels->pixels) + static_cast<ptrdiff_t>(y) * pixels->pitch, row);
  SDL_UnlockTexture(texture.get());
  SurfacePtr view(SDL_CreateRGBSurfaceWithFormatFrom(own, w, h, 32, pitch, SDL_PIXELFORMAT_ARGB8888));
  if (!view) {
    texture.reset();
    return false;
  }
  // Swapped last: a failure above leaves the caller's pixels whole for Make to build an ordinary
  // texture from.
  pixels = std::move(view);
  return true;
}

}  // namespace

PixelSource PixelSource::Make(SDL_Renderer* renderer, SurfacePtr pixels) {
  PixelSource out;
  if (!pixels) return out;
  if (!SoftwareRenderer(renderer) || !Share(renderer, pixels, out.texture_))
    out.texture_.reset(SDL_CreateTextureFromSurface(renderer, pixels.get()));
  if (!out.texture_) return out;
  SDL_SetTextureBlendMode(out.texture_.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(out.texture_.get(), SDL_ScaleModeLinear);
  out.pixels_ = std::move(pixels);
  out.id_ = TintedCopies::NewSourceId();
  return out;
}

}  // namespace qm
