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
// renderer would turn the texture through temporary surfaces on every draw. Turned rounded rects
// (the chain's link bars) are worked out per pixel from their outline instead, each edge pixel
// covered as much as the shape covers it.
class TurnedCopies {
 public:
  // Where a turned drawing lands: `texture` (its `area` part; empty: all of it) copied one to one
  // onto `box`.
  struct Copy {
    SDL_Texture* texture = nullptr;
    SDL_Rect box{};
    SDL_Rect area{};
  };
  // How a drawing is turned: `width` x `height` pixels about `centre`, `degrees` clockwise.
  struct Turn {
    SDL_FPoint centre{};
    float width = 0;
    float height = 0;
    double degrees = 0;
    SDL_Color tint{};
    float radius = 0;  // a rounded rect's corners, in pixels
    bool operator==(const Turn& o) const {
      return centre.x == o.centre.x && centre.y == o.centre.y && width == o.width && height == o.height &&
             degrees == o.degrees && tint.r == o.tint.r && tint.g == o.tint.g && tint.b == o.tint.b &&
             tint.a == o.tint.a && radius == o.radius;
    }
  };

  explicit TurnedCopies(SDL_Renderer* renderer) : renderer_(renderer) {}
  TurnedCopies(const TurnedCopies&) = delete;
  TurnedCopies& operator=(const TurnedCopies&) = delete;

  // The copy of `source` (which must have pixels) turned as `turn` says; false when SDL cannot
  // make its texture. Drawings of one source and size listed in a frame take one copy each.
  [[nodiscard]] bool Get(const TintedCopies::Source& source, const Turn& turn, Copy& out);
  // The rounded rect `turn` says, in its tint, as a copy of the box it lies in; false when SDL
  // cannot make its texture. A bar that stretches as it turns takes the smallest kept texture
  // its box fits in, so a chain dragged about draws again into the textures it has.
  [[nodiscard]] bool GetRoundedRect(const Turn& turn, Copy& out);
  // Listed frames a copy no drawing takes is kept: an icon that spins now and then keeps its
  // texture between spins.
  static constexpr int kKeptFrames = 600;

  // After each listed frame: drops the copies no drawing took for kKeptFrames frames.
  void EndFrame();

 private:
  struct Entry {
    uint64_t source = 0;  // 0: rounded rects
    int width = 0;        // of the texture: a source's square, large enough for any turn
    int height = 0;
    TexturePtr texture;
    Turn turn;
    bool drawn = false;
    bool taken = false;
    int idleFrames = 0;
  };

  // The untaken entry of `source` with a texture of `width` x `height`, or (`fit`) the smallest
  // at least that large, else an untaken one grown to it; made when there is none. Null when
  // SDL cannot make its texture.
  Entry* Take(uint64_t source, int width, int height, bool fit);
  void Draw(const SDL_Surface& pixels, const Turn& turn, const SDL_Rect& box);
  void DrawRoundedRect(const Turn& turn, const SDL_Rect& box);

  SDL_Renderer* renderer_;
  std::vector<Entry> entries_;
  std::vector<uint32_t> scratch_;
};

}  // namespace qm
