/*
 * Fills a pixel buffer from a rectangle of a picture, by plain copy when the two match texel for
 * texel and by filtering otherwise. For the filter, Resample calls Weigh for each axis, and the
 * spans and weights this leaves in xs_ and ys_ steer both passes. Each output row is built by
 * itself: its source rows are added up in row_, then its pixels are read out of that sum. A
 * filtered call overwrites the axes and row_, so one object must not run two calls at once.
 */
#include "engine/sdl/area_resampler.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace qm {
namespace {

// Samples a pixel takes along an axis at most: enough to shrink a shape level (two to four
// times the size it is drawn at) without losing its soft edge.
constexpr int kMaxTaps = 4;

// Rounds to the nearest whole value, so 127.5 becomes 128, and holds rounding overshoot within a
// byte.
uint32_t Byte(float v) { return static_cast<uint32_t>(std::clamp(v + 0.5f, 0.0f, 255.0f)); }

}  // namespace

// A pixel's weights add up to 1, and taps beyond the picture repeat its edge texel. From 0 to 8 in
// 4 pixels the step is 2, so there are 2 taps; those of pixel 0 lie at 0.5 and 1.5, giving texels
// 0 and 1 a half each and texel 2 a weight of 0.
void AreaResampler::Weigh(float from, float to, int pixels, int texels, Axis& axis) {
  const float step = (to - from) / static_cast<float>(pixels);
  // The small subtraction absorbs float error: a step of 2.0001 takes 2 taps, not 3. A mirrored
  // area has a negative step, hence the absolute value.
  const int taps = std::clamp(static_cast<int>(std::ceil(std::fabs(step) - 1e-3f)), 1, kMaxTaps);
  const float share = 1.0f / static_cast<float>(taps);
  axis.spans.clear();
  axis.weights.clear();
  axis.low = texels - 1;
  axis.high = 0;
  for (int i = 0; i < pixels; ++i) {
    // Each tap is a bilinear sample between two neighbouring texels.
    auto tap = [&](int k, int& a, int& b, float& t) {
      const float at =
          from + step * (static_cast<float>(i) + (static_cast<float>(k) + 0.5f) / static_cast<float>(taps));
      const float u = at - 0.5f;
      const float base = std::floor(u);
      a = std::clamp(static_cast<int>(base), 0, texels - 1);
      b = std::clamp(static_cast<int>(base) + 1, 0, texels - 1);
      t = u - base;
    };
    int first = texels - 1;
    int last = 0;
    for (int k = 0; k < taps; ++k) {
      int a = 0, b = 0;
      float t = 0;
      tap(k, a, b, t);
      first = std::min(first, a);
      last = std::max(last, b);
    }
    const Span span{first, last - first + 1, static_cast<int>(axis.weights.size())};
    axis.weights.resize(axis.weights.size() + static_cast<size_t>(span.count), 0.0f);
    // Taken after the resize, which may move the weights; for the same reason a span stores an
    // index and not a pointer.
    float* w = axis.weights.data() + span.weight;
    for (int k = 0; k < taps; ++k) {
      int a = 0, b = 0;
      float t = 0;
      tap(k, a, b, t);
      // Added, not assigned: taps can share a texel, and at an edge a and b can be the same one.
      w[a - first] += (1.0f - t) * share;
      w[b - first] += t * share;
    }
    axis.spans.push_back(span);
    axis.low = std::min(axis.low, first);
    axis.high = std::max(axis.high, last);
  }
}

void AreaResampler::Resample(const SDL_Surface& source, const Area& area, int width, int height,
                             std::vector<uint32_t>& out) {
  out.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  // A picture with no texels has nothing to lend.
  if (source.w <= 0 || source.h <= 0 || !source.pixels) {
    std::fill(out.begin(), out.end(), 0u);
    return;
  }
  const auto* texels = static_cast<const uint32_t*>(source.pixels);
  const auto pitch = static_cast<size_t>(source.pitch / 4);
  // One to one on whole texels (a text in its colour): each pixel is its texel.
  const auto x0 = static_cast<int>(area.x0);
  const auto y0 = static_cast<int>(area.y0);
  // A fractional corner fails the comparison with its truncated value, and a mirrored area fails
  // on its far edge, so both go to the filter.
  if (area.x0 == static_cast<float>(x0) && area.y0 == static_cast<float>(y0) &&
      area.x1 == static_cast<float>(x0 + width) && area.y1 == static_cast<float>(y0 + height) &&
      x0 + width <= source.w && y0 + height <= source.h && x0 >= 0 && y0 >= 0) {
    for (int j = 0; j < height; ++j) {
      const uint32_t* from = texels + static_cast<size_t>(y0 + j) * pitch + static_cast<size_t>(x0);
      uint32_t* to = out.data() + static_cast<size_t>(j) * static_cast<size_t>(width);
      for (int i = 0; i < width; ++i) to[i] = (from[i] >> 24) ? from[i] : 0;
    }
    return;
  }
  Weigh(area.x0, area.x1, width, source.w, xs_);
  Weigh(area.y0, area.y1, height, source.h, ys_);
  const int low = xs_.low;
  // The row holds just the texels low to high, so indexes into it are shifted by low.
  const auto columns = static_cast<size_t>(xs_.high) - static_cast<size_t>(low) + 1;
  row_.resize(columns);
  for (int j = 0; j < height; ++j) {
    // Down the columns: the pixel row's texel rows summed, premultiplied, into one.
    std::fill(row_.begin(), row_.end(), Channels{});
    const Span& down = ys_.spans[static_cast<size_t>(j)];
    for (int n = 0; n < down.count; ++n) {
      const float wy = ys_.weights[static_cast<size_t>(down.weight) + static_cast<size_t>(n)];
      if (wy == 0.0f) continue;
      const uint32_t* from = texels + static_cast<size_t>(down.first + n) * pitch + static_cast<size_t>(low);
      for (size_t x = 0; x < columns; ++x) {
        const uint32_t c = from[x];
        if ((c >> 24) == 0) continue;
        // The leading 1 turns into the alpha itself when multiplied: alpha 128, red 200 and weight
        // 0.5 add 64 and 12800.
        const Lanes lanes{1, static_cast<int32_t>((c >> 16) & 0xFF), static_cast<int32_t>((c >> 8) & 0xFF),
                          static_cast<int32_t>(c & 0xFF)};
        row_[x] += __builtin_convertvector(lanes, Channels) * (wy * static_cast<float>(c >> 24));
      }
    }
    // Along the row: each pixel's texels of it.
    uint32_t* to = out.data() + static_cast<size_t>(j) * static_cast<size_t>(width);
    for (int i = 0; i < width; ++i) {
      const Span& across = xs_.spans[static_cast<size_t>(i)];
      const float* w = xs_.weights.data() + across.weight;
      const Channels* s = row_.data() + (across.first - low);
      Channels sum{};
      for (int n = 0; n < across.count; ++n) sum += s[n] * w[n];
      const float a = sum[0];
      const float r = sum[1];
      const float g = sum[2];
      const float b = sum[3];
      // Dividing by the summed alpha restores the colour: opaque white and a clear texel, half
      // each, give 32512.5 / 127.5 = 255, still white, at alpha 128.
      to[i] = a > 0 ? (Byte(a) << 24) | (Byte(r / a) << 16) | (Byte(g / a) << 8) | Byte(b / a) : 0;
    }
  }
}

}  // namespace qm
