#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/sdl/sdl_handles.h"

namespace qm {

// The composed pixels under and of a large shape (the background, a board, a card, a dimmer),
// kept in a texture of the shape's box: a redrawn area inside the box then starts from one
// opaque copy instead of blending the shape and all under it again. A layer is known by a key
// that covers every drawing it holds, so the same key means the same pixels. A key must be listed
// in two frames in a row before its layer is made (what moves every frame is drawn as it is), and
// a layer whose key a listed frame does not name is dropped. The layers share one window
// buffer's worth of pixels with the backdrop layer: past that, a shape is blended as it is.
class CompositeLayers {
 public:
  // Window buffers the layers and the backdrop may hold together.
  static constexpr size_t kBudgetBuffers = 1;

  // The budget follows the output size.
  void SetFrame(int width, int height);
  // Whether a layer of `box` keeps the layers and `besides` (the backdrop's pixels) within the budget.
  [[nodiscard]] bool Fits(const SDL_Rect& box, size_t besides) const;
  // After listing a frame, for each of its large shapes: the layer's texture when it is made;
  // nullptr otherwise, with `ripe` telling whether the frame before listed the key too.
  [[nodiscard]] SDL_Texture* Note(uint64_t key, bool& ripe);
  // The texture to draw the layer of `key` into, `box` sized; nullptr when SDL cannot make it.
  [[nodiscard]] SDL_Texture* Make(SDL_Renderer* renderer, uint64_t key, const SDL_Rect& box);
  // After each listed frame: drops the layers it did not name.
  void EndFrame();
  void Drop();
  [[nodiscard]] size_t count() const { return layers_.size(); }
  // The pixels the layers hold.
  [[nodiscard]] size_t bytes() const;

 private:
  struct Layer {
    uint64_t key = 0;
    TexturePtr texture;
    size_t bytes = 0;
    bool named = false;
  };

  std::vector<Layer> layers_;
  size_t budget_ = 0;
  std::vector<uint64_t> listed_;     // keys the frame before named
  std::vector<uint64_t> listedNow_;  // keys this frame names
};

}  // namespace qm
