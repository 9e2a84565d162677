/*
 * Compares the resampler with a slow reference that takes every sample separately. Level draws a
 * test picture, Resample and Reference each scale the same area of it to the same size, and the
 * results may differ by at most one step in a channel. The areas cover shrinking, growing,
 * mirroring and fractional edges, and one resampler and one output vector serve them all in turn.
 * A picture without texels is tested separately, without the reference.
 */
#include "engine/sdl/area_resampler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/sdl/sdl_handles.h"

namespace qm {
namespace {

// The filter worked out the slow, plain way: every pixel's bilinear samples one by one.
std::vector<uint32_t> Reference(const SDL_Surface& s, const AreaResampler::Area& area, int width, int height) {
  struct Tap {
    int a, b;
    float t;
  };
  auto taps = [](float from, float to, int pixels, int texels, int& count) {
    const float step = (to - from) / static_cast<float>(pixels);
    // One sample for each texel a pixel spans, from 1 to 4: 256 texels on 85 pixels are 3.01 each
    // and take 4 samples, and 256 on 40 would want 7 but stop at 4. The small allowance keeps a
    // step rounded just above a whole number from gaining a sample. A mirrored area has a negative
    // step, hence the absolute value.
    count = std::clamp(static_cast<int>(std::ceil(std::fabs(step) - 1e-3f)), 1, 4);
    std::vector<Tap> out;
    for (int i = 0; i < pixels; ++i) {
      for (int k = 0; k < count; ++k) {
        const float u =
            from + step * (static_cast<float>(i) + (static_cast<float>(k) + 0.5f) / static_cast<float>(count)) - 0.5f;
        // The half taken off above makes whole numbers fall on texel centres: one to one from 16,
        // the first sample is 16 + 0.5 - 0.5 = 16, exactly that texel. At the border, -0.12 has
        // base -1, and both neighbours clamp to texel 0.
        const float base = std::floor(u);
        out.push_back({std::clamp(static_cast<int>(base), 0, texels - 1),
                       std::clamp(static_cast<int>(base) + 1, 0, texels - 1), u - base});
      }
    }
    return out;
  };
  // The pitch is in bytes and may include padding, so rows are stepped by it and not by the width.
  auto texel = [&s](int x, int y) { return static_cast<const uint32_t*>(s.pixels)[y * s.pitch / 4 + x]; };
  auto byte = [](float v) { return static_cast<uint32_t>(std::clamp(v + 0.5f, 0.0f, 255.0f)); };
  int nx = 1, ny = 1;
  const std::vector<Tap> xs = taps(area.x0, area.x1, width, s.w, nx);
  const std::vector<Tap> ys = taps(area.y0, area.y1, height, s.h, ny);
  std::vector<uint32_t> out;
  for (int j = 0; j < height; ++j) {
    for (int i = 0; i < width; ++i) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int ky = 0; ky < ny; ++ky) {
        for (int kx = 0; kx < nx; ++kx) {
          const Tap& tx = xs[static_cast<size_t>(i * nx + kx)];
          const Tap& ty = ys[static_cast<size_t>(j * ny + ky)];
          const uint32_t c[4] = {texel(tx.a, ty.a), texel(tx.b, ty.a), texel(tx.a, ty.b), texel(tx.b, ty.b)};
          const float w[4] = {(1 - tx.t) * (1 - ty.t), tx.t * (1 - ty.t), (1 - tx.t) * ty.t, tx.t * ty.t};
          for (int n = 0; n < 4; ++n) {
            // Colour counts by its alpha, so clear texels do not darken an edge. Opaque red mixed
            // evenly with transparent black gives alpha 127.5 and red 127.5 * 255 / 127.5 = 255,
            // still full red.
            const float wa = w[n] * static_cast<float>(c[n] >> 24);
            a += wa;
            r += wa * static_cast<float>((c[n] >> 16) & 0xFF);
            g += wa * static_cast<float>((c[n] >> 8) & 0xFF);
            b += wa * static_cast<float>(c[n] & 0xFF);
          }
        }
      }
      const float share = 1.0f / static_cast<float>(nx * ny);
      // Alpha is averaged over the samples, while colour is divided by the alpha gathered. With no
      // alpha at all there is nothing to divide by, and the pixel is 0.
      out.push_back(a > 0 ? (byte(a * share) << 24) | (byte(r / a) << 16) | (byte(g / a) << 8) | byte(b / a) : 0);
    }
  }
  return out;
}

// A shape level as the game draws them: a disc with a soft edge, its colour changing across it
// (so a filter that mixes up texels, rows or channels shows), transparent outside.
SurfacePtr Level(int side) {
  SurfacePtr level(SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!level) return level;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const double d = std::hypot(x + 0.5 - side / 2.0, y + 0.5 - side / 2.0);
      // Rises by 8 for each pixel inward from the rim, so the edge fades over about 32 pixels; at
      // side 256 the disc is opaque from about 96 pixels off the centre inward.
      const auto alpha = static_cast<uint32_t>(std::clamp((side / 2.0 - d) * 8.0, 0.0, 255.0));
      const auto red = static_cast<uint32_t>(x * 255 / side);
      const auto green = static_cast<uint32_t>(y * 255 / side);
      const uint32_t blue = (x / 3 + y / 5) % 2 ? 230 : 20;
      static_cast<uint32_t*>(level->pixels)[y * level->pitch / 4 + x] =
          (alpha << 24) | (red << 16) | (green << 8) | blue;
    }
  }
  return level;
}

TEST(AreaResamplerTest, MatchesEveryPixelsSamplesTakenOneByOne) {
  SurfacePtr level = Level(256);
  // Level hands back an empty pointer when SDL cannot make the surface.
  ASSERT_TRUE(level);
  struct Case {
    const char* what;
    AreaResampler::Area area;
    int w, h;
  };
  const Case cases[] = {
      {"shrunk to a third", {0, 0, 256, 256}, 85, 85},
      {"shrunk past four samples a pixel", {0, 0, 256, 256}, 40, 40},
      {"shrunk by less than two", {0, 0, 256, 256}, 170, 170},
      {"an edge strip, stretched along and shrunk across", {100, 0, 106, 256}, 240, 60},
      {"an edge strip the other way", {0, 120, 256, 124}, 70, 300},
      {"grown", {60, 60, 100, 100}, 97, 97},
      {"mirrored across", {200, 10, 30, 240}, 64, 90},
      {"mirrored down", {10, 250, 240, 5}, 90, 64},
      {"a fraction of a texel off", {0.25f, 3.5f, 255.5f, 200.75f}, 101, 77},
      {"one to one", {16, 32, 80, 96}, 64, 64},
      {"one pixel", {0, 0, 256, 256}, 1, 1},
  };
  AreaResampler resampler;  // one for all: what a call keeps must not leak into the next
  std::vector<uint32_t> got;
  for (const Case& c : cases) {
    resampler.Resample(*level, c.area, c.w, c.h, got);
    const std::vector<uint32_t> want = Reference(*level, c.area, c.w, c.h);
    ASSERT_EQ(got.size(), want.size()) << c.what;
    int worst = 0;
    for (size_t i = 0; i < want.size(); ++i) {
      // A pixel all but transparent has no colour to speak of.
      if ((want[i] >> 24) < 2) {
        EXPECT_LE(got[i] >> 24, 2u) << c.what << " pixel " << i;
        continue;
      }
      for (const int shift : {0, 8, 16, 24})
        worst = std::max(
            worst, std::abs(static_cast<int>((got[i] >> shift) & 0xFF) - static_cast<int>((want[i] >> shift) & 0xFF)));
    }
    EXPECT_LE(worst, 1) << c.what;
  }
}

TEST(AreaResamplerTest, APictureWithNoTexelsGivesTransparentPixels) {
  SurfacePtr empty(SDL_CreateRGBSurfaceWithFormat(0, 0, 0, 32, SDL_PIXELFORMAT_ARGB8888));
  ASSERT_TRUE(empty);
  AreaResampler resampler;
  // Starts with three opaque pixels, so the 5 by 6 result shows both that the vector is resized to
  // 30 and that the old values are overwritten.
  std::vector<uint32_t> got(3, 0xFFFFFFFFu);
  resampler.Resample(*empty, {0, 0, 4, 4}, 5, 6, got);
  EXPECT_EQ(got, std::vector<uint32_t>(30, 0u));
}

}  // namespace
}  // namespace qm
