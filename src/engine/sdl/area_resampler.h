#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace qm {

// Resamples an area of an ARGB8888 picture to a size: each pixel the mean of up to four by four
// bilinear samples spread over its footprint, colours weighted by their alpha so transparent
// texels lend none. The filter is separable, so it runs as a pass down the columns into one row
// and a pass along it; its weights are worked out once per axis and its buffers kept between
// calls, so a new screen's copies cost little and make no garbage.
class AreaResampler {
 public:
  // In texels (left, top, right, bottom); right < left or bottom < top mirrors.
  struct Area {
    float x0 = 0;
    float y0 = 0;
    float x1 = 0;
    float y1 = 0;
  };

  // `area` of `source` at `width` x `height` into `out`, row by row, unpremultiplied; a fully
  // transparent pixel is 0.
  void Resample(const SDL_Surface& source, const Area& area, int width, int height, std::vector<uint32_t>& out);

 private:
  // The texels one pixel takes along an axis: `count` from `first`, their weights from `weight`.
  struct Span {
    int first;
    int count;
    int weight;
  };
  struct Axis {
    std::vector<Span> spans;
    std::vector<float> weights;
    int low = 0;  // the texels any span takes, low to high inclusive
    int high = 0;
  };
  static void Weigh(float from, float to, int pixels, int texels, Axis& axis);

  Axis xs_;
  Axis ys_;
  // Alpha, then red, green and blue times alpha, summed as one (GCC's and clang's vectors).
  using Channels = float __attribute__((vector_size(16)));
  using Lanes = int32_t __attribute__((vector_size(16)));
  std::vector<Channels> row_;  // per texel of xs_
};

}  // namespace qm
