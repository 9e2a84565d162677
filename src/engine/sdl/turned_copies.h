#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/sdl/sdl_handles.h"
#include "engine/sdl/tinted_copies.h"

namespace qm {

// Turned drawings (a spinning icon, a tilted disc) as copies the renderer only blends: the
// source's pixels turned, scaled and tinted with our own filtered sampling into a texture kept per
// drawing, and drawn again only when the turn, size, place or tint changes. SDL's software
// renderer would turn the texture through temporary surfaces on every draw.
class TurnedCopies {
 public:
  // Where a turned drawing lands: `texture` copied one to one onto `box`.
  struct Copy {
    SDL_Texture* texture = nullptr;
    SDL_Rect box{};
  };
  // How a drawing is turned: `width` x `height` pixels about `centre`, `degrees` clockwise.
  struct Turn {
    SDL_FPoint centre{};
    float width = 0;
    float height = 0;
    double degrees = 0;
    SDL_Color tint{};
    bool operator==(const Turn& o) const {
      return centre.x == o.centre.x && centre.y == o.centre.y && width == o.width && height == o.height &&
             degrees == o.degrees && tint.r == o.tint.r && tint.g == o.tint.g && tint.b == o.tint.b &&
             tint.a == o.tint.a;
    }
  };

  explicit TurnedCopies(SDL_Renderer* renderer) : renderer_(renderer) {}
  TurnedCopies(const TurnedCopies&) = delete;
  TurnedCopies& operator=(const TurnedCopies&) = delete;

  // The copy of `source` (which must have pixels) turned as `turn` says; false when SDL cannot
  // make its texture. Drawings of one source and size listed in a frame take one copy each.
  [[nodiscard]] bool Get(const TintedCopies::Source& source, const Turn& turn, Copy& out);
  // Listed frames a copy no drawing takes is kept: an icon that spins now and then keeps its
  // texture between spins.
  static constexpr int kKeptFrames = 600;

  // After each listed frame: drops the copies no drawing took for kKeptFrames frames.
  void EndFrame();

 private:
  struct Entry {
    uint64_t source = 0;
    int side = 0;  // of the square texture, large enough for any turn
    TexturePtr texture;
    Turn turn;
    bool drawn = false;
    bool taken = false;
    int idleFrames = 0;
  };

  void Draw(const SDL_Surface& pixels, const Turn& turn, const SDL_Rect& box);

  SDL_Renderer* renderer_;
  std::vector<Entry> entries_;
  std::vector<uint32_t> scratch_;
};

}  // namespace qm
