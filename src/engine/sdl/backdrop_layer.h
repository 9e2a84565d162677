#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/sdl/sdl_handles.h"

namespace qm {

// The leading drawings of a frame that have stayed the same for a while (the background, panels,
// cards, the board's frame: whatever lies under what moves), drawn once into a texture of the
// frame's size. A redrawn area then starts from a straight copy of that texture and draws only
// the drawings after them. Drawings are known by their hashes, in drawing order.
class BackdropLayer {
 public:
  // Frames the same leading drawings must last before they are drawn into the layer.
  static constexpr int kSettleFrames = 8;

  // After listing a frame: `hashes` of its drawings, of which the first `common` are the same as
  // in the frame before. Drops the layer (and its texture) when its drawings no longer lead the
  // frame; returns how many leading drawings to draw into the layer now, 0 when it stays as it is.
  size_t Follow(const std::vector<uint64_t>& hashes, size_t common);
  // The texture to draw `count` leading drawings of `hashes` into (made or remade at the output
  // size); nullptr when SDL cannot make it. From then on the layer holds them.
  SDL_Texture* Take(SDL_Renderer* renderer, int width, int height, const std::vector<uint64_t>& hashes, size_t count);
  void Drop();

  [[nodiscard]] SDL_Texture* texture() const { return count_ ? texture_.get() : nullptr; }
  // The pixels its texture holds (kept while dropped of its drawings, to be drawn into again).
  [[nodiscard]] size_t bytes() const {
    return texture_ ? 4 * static_cast<size_t>(width_) * static_cast<size_t>(height_) : 0;
  }
  // How many leading drawings the layer holds.
  [[nodiscard]] size_t count() const { return count_; }

 private:
  TexturePtr texture_;
  int width_ = 0;
  int height_ = 0;
  std::vector<uint64_t> hashes_;  // of the drawings in the layer
  size_t count_ = 0;
  size_t lastCommon_ = 0;
  int steadyFrames_ = 0;
};

}  // namespace qm
