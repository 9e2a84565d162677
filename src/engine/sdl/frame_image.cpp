/*
 * Unpacks single pixels from a captured frame and writes the whole of it as a PNG through
 * SDL_image.
 */
#include "engine/sdl/frame_image.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/sdl/sdl_handles.h"

namespace qm {

// The vector must hold width * height values, because Pixel() and SavePng() address it by these
// dimensions.
FrameImage::FrameImage(int width, int height, std::vector<uint32_t> argb)
    : width_(width), height_(height), pixels_(std::move(argb)) {}

FrameImage::Rgba FrameImage::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  const uint32_t p = pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
  // Each cast keeps the low byte: 0x80FF4020 gives r 0xFF, g 0x40, b 0x20 and a 0x80.
  return {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p),
          static_cast<uint8_t>(p >> 24)};
}

bool FrameImage::SavePng(const std::string& path, std::string& error) const {
  if (empty()) {
    error = "no frame has been drawn";
    return false;
  }
  // The surface only borrows our pixels; SDL does not write through it.
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels_.data()), width_, height_, 32,
                                                        width_ * 4, SDL_PIXELFORMAT_ARGB8888));
  if (!surface) {
    error = SDL_GetError();
    return false;
  }
  if (IMG_SavePNG(surface.get(), path.c_str()) != 0) {
    error = IMG_GetError();
    return false;
  }
  return true;
}

}  // namespace qm
