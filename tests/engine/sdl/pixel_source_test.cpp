/*
 * Checks that a PixelSource built from an ARGB surface keeps its texels exactly, and that one
 * built from no surface stays empty. Pictures are filled from a formula of x and y, so the
 * expected texels can be recomputed after the surface has been moved away. Each picture is then
 * read back twice, from the source's own pixels and from a target surface the software renderer
 * drew its texture into.
 */
#include "engine/sdl/pixel_source.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/sdl/sdl_handles.h"

namespace qm {
namespace {

// The pitch is in bytes and may include row padding, so dividing by 4 gives the row step in 32-bit
// texels.
uint32_t Texel(const SDL_Surface& s, int x, int y) {
  return static_cast<const uint32_t*>(
      s.pixels)[static_cast<size_t>(y) * static_cast<size_t>(s.pitch / 4) + static_cast<size_t>(x)];
}

// Alpha varies too, so lost or premultiplied alpha would show up: (1, 2) gives 0x3B010B06.
uint32_t Pattern(int x, int y) {
  return (static_cast<uint32_t>(x * 37 + y * 11) & 0xFFu) << 24 | static_cast<uint32_t>(x * 5 + y * 131) << 8 |
         static_cast<uint32_t>(y * 3);
}

// Pictures of odd sizes (rows padded or not) keep every texel, in the pixels copies are made
// from and in the texture drawn, and on the software renderer the two are one buffer.
TEST(PixelSourceTest, PixelsAndTextureHoldThePictureOnce) {
  SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888));
  ASSERT_TRUE(target);
  RendererPtr renderer(SDL_CreateSoftwareRenderer(target.get()));
  ASSERT_TRUE(renderer);
  for (const auto& [w, h] : {std::pair{1, 1}, {7, 3}, {33, 17}, {64, 64}}) {
    SurfacePtr picture(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_TRUE(picture);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        static_cast<uint32_t*>(picture->pixels)[static_cast<size_t>(y) * static_cast<size_t>(picture->pitch / 4) +
                                                static_cast<size_t>(x)] = Pattern(x, y);
    const PixelSource source = PixelSource::Make(renderer.get(), std::move(picture));
    ASSERT_TRUE(source.texture()) << w << "x" << h;
    const SDL_Surface* pixels = source.source().pixels;
    ASSERT_EQ(source.width(), w);
    ASSERT_EQ(source.height(), h);
    // SDL sets SDL_PREALLOC on surfaces wrapping memory they did not allocate.
    EXPECT_NE(pixels->flags & SDL_PREALLOC, 0u) << w << "x" << h << ": the pixels are a second buffer";

    // Copied one to one without blending, the texture gives the same texels.
    SDL_SetTextureBlendMode(source.texture(), SDL_BLENDMODE_NONE);
    const SDL_Rect dst{0, 0, w, h};
    SDL_RenderCopy(renderer.get(), source.texture(), nullptr, &dst);
    // SDL may queue the copy; presenting flushes it into the target before its texels are read.
    SDL_RenderPresent(renderer.get());
    int wrong = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        wrong += Texel(*pixels, x, y) != Pattern(x, y);
        wrong += Texel(*target, x, y) != Pattern(x, y);
      }
    }
    EXPECT_EQ(wrong, 0) << w << "x" << h;
  }
}

TEST(PixelSourceTest, NoPixelsMakeNothing) {
  SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888));
  RendererPtr renderer(SDL_CreateSoftwareRenderer(target.get()));
  const PixelSource source = PixelSource::Make(renderer.get(), nullptr);
  EXPECT_EQ(source.texture(), nullptr);
  EXPECT_EQ(source.source().pixels, nullptr);
  EXPECT_EQ(source.width(), 0);
}

}  // namespace
}  // namespace qm
