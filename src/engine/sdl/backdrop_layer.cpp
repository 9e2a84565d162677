#include "engine/sdl/backdrop_layer.h"

#include <algorithm>

namespace qm {
namespace {
// A layer is only worth its full-frame copy when it saves drawing this many drawings.
constexpr size_t kLeastDrawings = 4;
}  // namespace

size_t BackdropLayer::Follow(const std::vector<uint64_t>& hashes, size_t common) {
  const auto held = static_cast<std::ptrdiff_t>(count_);
  // No longer leading: its pixels go too (a frame-sized buffer), until the next settles.
  if (count_ && (hashes.size() < count_ || !std::equal(hashes_.begin(), hashes_.begin() + held, hashes.begin()))) {
    count_ = 0;
    texture_.reset();
  }
  steadyFrames_ = common == lastCommon_ ? steadyFrames_ + 1 : 0;
  lastCommon_ = common;
  if (steadyFrames_ < kSettleFrames || common < kLeastDrawings || common <= count_) return 0;
  return common;
}

SDL_Texture* BackdropLayer::Take(SDL_Renderer* renderer, int width, int height, const std::vector<uint64_t>& hashes,
                                 size_t count) {
  // Cleared first, so when the texture cannot be made, texture() gives nullptr rather than stale
  // pixels.
  count_ = 0;
  if (!texture_ || width != width_ || height != height_) {
    texture_.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height));
    if (!texture_) return nullptr;
    // Opaque: copied over the frame as it is.
    SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_NONE);
    width_ = width;
    height_ = height;
  }
  hashes_.assign(hashes.begin(), hashes.begin() + static_cast<std::ptrdiff_t>(count));
  count_ = count;
  return texture_.get();
}

void BackdropLayer::Drop() {
  texture_.reset();
  count_ = 0;
  steadyFrames_ = 0;
}

}  // namespace qm
