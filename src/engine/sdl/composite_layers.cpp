/*
 * Keeps composed textures by key from frame to frame. Within a frame, Note comes first for each
 * shape, then Fits and Make for the ripe ones, and EndFrame last, as it drops unnamed layers and
 * makes this frame's keys the previous ones.
 */
#include "engine/sdl/composite_layers.h"

#include <algorithm>

namespace qm {

SDL_Texture* CompositeLayers::Note(uint64_t key, bool& ripe) {
  listedNow_.push_back(key);
  for (Layer& layer : layers_) {
    if (layer.key != key) continue;
    layer.named = true;
    ripe = false;
    return layer.texture.get();
  }
  ripe = std::find(listed_.begin(), listed_.end(), key) != listed_.end();
  return nullptr;
}

void CompositeLayers::SetFrame(int width, int height) {
  // At 4 bytes a pixel, 800 by 600 allows 1,920,000 bytes.
  budget_ = kBudgetBuffers * 4 * static_cast<size_t>(std::max(width, 1)) * static_cast<size_t>(std::max(height, 1));
}

bool CompositeLayers::Fits(const SDL_Rect& box, size_t besides) const {
  return bytes() + besides + 4 * static_cast<size_t>(box.w) * static_cast<size_t>(box.h) <= budget_;
}

// Does not check the budget itself; Fits has to be asked before. The layer owns the returned
// texture.
SDL_Texture* CompositeLayers::Make(SDL_Renderer* renderer, uint64_t key, const SDL_Rect& box) {
  TexturePtr texture(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, box.w, box.h));
  if (!texture) return nullptr;
  // Opaque: copied over what lies there as it is.
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_NONE);
  // Starts out named, or this frame's EndFrame would drop it at once.
  layers_.push_back({key, std::move(texture), 4 * static_cast<size_t>(box.w) * static_cast<size_t>(box.h), true});
  return layers_.back().texture.get();
}

size_t CompositeLayers::bytes() const {
  size_t sum = 0;
  for (const Layer& layer : layers_) sum += layer.bytes;
  return sum;
}

void CompositeLayers::EndFrame() {
  std::erase_if(layers_, [](const Layer& layer) { return !layer.named; });
  for (Layer& layer : layers_) layer.named = false;
  std::swap(listed_, listedNow_);
  listedNow_.clear();
}

void CompositeLayers::Drop() {
  layers_.clear();
  listed_.clear();
  listedNow_.clear();
}

}  // namespace qm
