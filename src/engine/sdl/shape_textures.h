#pragma once

#include <cstdint>
#include <map>
#include <utility>

#include "engine/sdl/pixel_source.h"
#include "engine/sdl/tinted_copies.h"

namespace qm {

// White alpha textures of discs and rings with a soft edge, made once per size level (powers of
// two from 16 to 1024 pixels). A shape is drawn from the smallest level at least twice as large
// as it is on screen, so even nearest-texel sampling (the software renderer) keeps a smooth one
// to two pixel edge at any angle. Rounded rects are nine-sliced out of the disc. A shape the
// last frames did not draw is dropped (a large level is megabytes, often of another screen).
class ShapeTextures {
 public:
  static constexpr int kMinLevel = 16;
  static constexpr int kMaxLevel = 1024;

  explicit ShapeTextures(SDL_Renderer* renderer) : renderer_(renderer) {}

  // The side of the level that draws a shape `diameterPx` across on screen.
  static int LevelFor(float diameterPx);

  TintedCopies::Source Disc(int level) { return Get(level, 0); }
  // `thickness`: the ring's width as a fraction of its radius.
  TintedCopies::Source Ring(int level, float thickness);
  // Called after each listed frame, before `copies`' own; a dropped shape's copies go with it.
  void EndFrame(TintedCopies& copies);
  [[nodiscard]] size_t count() const { return shapes_.size(); }

 private:
  TintedCopies::Source Get(int size, int thicknessPermille);
  PixelSource Make(int size, int thicknessPermille);

  struct Shape {
    PixelSource picture;
    int64_t lastUsed = 0;
  };

  SDL_Renderer* renderer_;
  // (side, ring thickness in thousandths of the radius; 0 for a disc)
  std::map<std::pair<int, int>, Shape> shapes_;
  int64_t frame_ = 0;
};

}  // namespace qm
