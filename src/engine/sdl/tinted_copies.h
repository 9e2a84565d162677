#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>
#include <vector>

#include "engine/sdl/area_resampler.h"
#include "engine/sdl/sdl_handles.h"

namespace qm {

// Copies of parts of source pictures (shapes, texts, images) at the exact pixel size they are
// drawn at, with their tint already applied. SDL's software renderer then only blits them one to
// one: a scaled or colour-modulated copy costs it temporary surfaces and a slow path on every
// draw. Copies are kept within a byte budget, the least recently used dropped first.
//
// A copy is made only for what stays: a size and tint asked in one of the two frames before, or
// anything in the first frame (nothing is known to change yet). What
// changes every frame (a fade, a colour change, a dot growing) would otherwise be resampled and
// tinted anew each frame; it is drawn instead from the white copy of its size with SDL's colour
// and alpha modulation, or, at a size not kept, scaled by SDL from the last copy of its area (or
// from the source itself).
class TintedCopies {
 public:
  // What a copy is made from: its pixels (ARGB8888) and an id no other source ever gets, so a
  // dropped source's copies can never be taken for a new one's.
  struct Source {
    SDL_Texture* texture = nullptr;  // for what is not copied (turned drawings)
    const SDL_Surface* pixels = nullptr;
    uint64_t id = 0;
  };
  // The area of a source a drawing samples, in texels (left, top, right, bottom; a mirrored
  // drawing has right < left).
  using Area = AreaResampler::Area;

  // How to draw what was asked: `texture` (its `area` part, all of it when empty) onto the
  // asked size, its colour and alpha multiplied by `mod`.
  struct Drawing {
    SDL_Texture* texture = nullptr;
    SDL_Rect area{};
    SDL_Color mod{255, 255, 255, 255};
    // Scaled by SDL: texels land elsewhere when a clip cuts it.
    bool scaled = false;
    [[nodiscard]] bool modulated() const { return mod.r != 255 || mod.g != 255 || mod.b != 255 || mod.a != 255; }
  };

  static uint64_t NewSourceId();

  TintedCopies(SDL_Renderer* renderer, size_t budgetBytes);
  TintedCopies(const TintedCopies&) = delete;
  TintedCopies& operator=(const TintedCopies&) = delete;

  // `area` of `source` at `width` x `height` pixels, its colour and alpha multiplied by `tint`;
  // no texture when SDL cannot make one.
  Drawing Get(const Source& source, const Area& area, int width, int height, SDL_Color tint);
  // Before listing a frame that follows the one on screen (not a whole redraw of the same one,
  // which must decide as that frame did): what the two frames before asked for and found no
  // copy of is what stays (a colour that comes back every other frame too), and gets its copy
  // when asked again.
  void BeginFrame();
  // After each drawn frame: drops the least recently used copies past the budget, never one
  // that frame drew.
  void EndFrame();
  // `source` is gone for good (its cache dropped it): its copies go at the next EndFrame, not
  // when the budget reaches them.
  void Forget(uint64_t source);
  void SetBudget(size_t bytes) { budget_ = bytes; }
  size_t bytes() const { return bytes_; }
  // Drawings since BeginFrame that had no copy of their own: once they stay, the next frame
  // draws them from their copies.
  [[nodiscard]] int changing() const { return changing_; }
  // Copies made so far (a benchmark's measure of copy work).
  [[nodiscard]] int64_t made() const { return made_; }

 private:
  struct Key {
    uint64_t source;
    float x0, y0, x1, y1;
    int width, height;
    uint32_t tint;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  struct Copy {
    Key key;
    TexturePtr texture;
    size_t bytes = 0;
    int64_t lastUsed = 0;
  };
  using Order = std::list<Copy>;  // most recently used first
  // A source's area resampled to a size, untinted: a fade then only tints it again.
  struct Resampled {
    std::vector<uint32_t> pixels;
    int64_t lastUsed = 0;
  };

  SDL_Texture* Find(const Key& key);
  // Makes and keeps the copy of `key`; nullptr when SDL cannot make it.
  SDL_Texture* Keep(const Key& key, const Source& source, const Area& area);
  TexturePtr Make(const Key& key, const Source& source, const Area& area);
  const std::vector<uint32_t>& Resample(const Key& key, const Source& source, const Area& area);
  // The key of a source's area at no size in no tint.
  static Key AreaOf(const Key& key);
  // Asked in one of the two frames before without a copy; `anyTint`: at this size in any tint.
  [[nodiscard]] bool AskedBefore(const Key& key, bool anyTint) const;
  void Release(Order::iterator copy);

  SDL_Renderer* renderer_;
  size_t budget_;
  size_t bytes_ = 0;
  int64_t frame_ = 0;
  Order order_;
  std::unordered_map<Key, Order::iterator, KeyHash> index_;
  std::unordered_map<Key, Resampled, KeyHash> resampled_;  // keyed with no tint
  std::unordered_map<Key, Key, KeyHash> rests_;            // an area's last copy made, by AreaOf
  std::vector<Key> restsMade_;                             // made this frame, for rests_ next
  AreaResampler resampler_;
  std::vector<uint32_t> scratch_;
  std::vector<Key> asked_;    // this frame's, without a copy
  std::vector<Key> before_;   // the frame before's
  std::vector<Key> earlier_;  // the one before that's
  std::vector<uint64_t> forgotten_;
  int64_t made_ = 0;
  int64_t begun_ = 0;  // frames begun
  int changing_ = 0;
};

}  // namespace qm
