#include "engine/sdl/tinted_copies.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/sdl/sdl_handles.h"

namespace qm {
namespace {

// A software renderer on a memory surface, and a source picture: a white square, opaque on its
// left half and half transparent on its right. Copies sample a texel past their area (as the
// slices of a nine-slice must), so the cases keep clear of the seam.
class TintedCopiesTest : public ::testing::Test {
 protected:
  static constexpr int kSide = 64;

  void SetUp() override {
    target.reset(SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_TRUE(target);
    renderer.reset(SDL_CreateSoftwareRenderer(target.get()));
    ASSERT_TRUE(renderer);
    source.reset(SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_TRUE(source);
    auto* pixels = static_cast<uint32_t*>(source->pixels);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) pixels[y * source->pitch / 4 + x] = x < 8 ? 0xFFFFFFFFu : 0x80FFFFFFu;
    picture = {nullptr, source.get(), TintedCopies::NewSourceId()};
  }

  // The copy drawn one to one at the top left over black.
  uint32_t DrawnPixel(SDL_Texture* copy, int w, int h, int x, int y) {
    SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer.get());
    const SDL_Rect dst{0, 0, w, h};
    SDL_RenderCopy(renderer.get(), copy, nullptr, &dst);
    SDL_RenderPresent(renderer.get());
    return static_cast<const uint32_t*>(target->pixels)[y * target->pitch / 4 + x];
  }

  SurfacePtr target;
  RendererPtr renderer;
  SurfacePtr source;
  TintedCopies::Source picture;
};

TEST_F(TintedCopiesTest, CopiesHaveTheirSizeAndTintAndBlendOnlyWhereTranslucent) {
  TintedCopies copies(renderer.get(), 1 << 20);
  const SDL_Color tint{200, 40, 90, 255};
  struct Case {
    const char* what;
    TintedCopies::Area area;
    int w, h;
    SDL_BlendMode blend;
    uint32_t centre;  // drawn over black
  };
  const Case cases[] = {
      {"the opaque half, grown", {0, 0, 6, 16}, 32, 48, SDL_BLENDMODE_NONE, 0xFFC8285Au},
      {"the opaque half, shrunk", {0, 0, 6, 16}, 3, 5, SDL_BLENDMODE_NONE, 0xFFC8285Au},
      {"the translucent half", {10, 0, 16, 16}, 20, 20, SDL_BLENDMODE_BLEND, 0xFF64142Du},
      {"the opaque half mirrored", {6, 0, 0, 16}, 10, 10, SDL_BLENDMODE_NONE, 0xFFC8285Au},
  };
  for (const Case& c : cases) {
    SDL_Texture* copy = copies.Get(picture, c.area, c.w, c.h, tint);
    ASSERT_TRUE(copy) << c.what;
    int w = 0, h = 0;
    SDL_QueryTexture(copy, nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, c.w) << c.what;
    EXPECT_EQ(h, c.h) << c.what;
    SDL_BlendMode blend{};
    SDL_GetTextureBlendMode(copy, &blend);
    EXPECT_EQ(blend, c.blend) << c.what;
    const uint32_t drawn = DrawnPixel(copy, c.w, c.h, c.w / 2, c.h / 2);
    for (const int shift : {0, 8, 16})
      EXPECT_NEAR(static_cast<int>((drawn >> shift) & 0xFF), static_cast<int>((c.centre >> shift) & 0xFF), 2) << c.what;
  }
  // Asked again, the same copy; another tint or size is another copy.
  SDL_Texture* first = copies.Get(picture, cases[0].area, 32, 48, tint);
  EXPECT_EQ(copies.Get(picture, cases[0].area, 32, 48, tint), first);
  EXPECT_NE(copies.Get(picture, cases[0].area, 32, 48, SDL_Color{200, 40, 90, 128}), first);
  EXPECT_NE(copies.Get(picture, cases[0].area, 32, 47, tint), first);
}

TEST_F(TintedCopiesTest, TheBudgetDropsTheLeastRecentlyUsedButNeverWhatTheFrameDrew) {
  constexpr size_t kBudget = 64 * 64 * 4 * 2;
  TintedCopies copies(renderer.get(), kBudget);
  const TintedCopies::Area all{0, 0, 16, 16};
  // One frame drawing far more than the budget keeps it all while it lasts.
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(copies.Get(picture, all, 64, 64 - i, SDL_Color{255, 255, 255, 255}));
  const size_t drawn = copies.bytes();
  EXPECT_GT(drawn, kBudget);
  // Frames drawing only one copy let the rest go, down to the budget.
  for (int frame = 0; frame < 100; ++frame) {
    copies.EndFrame();
    ASSERT_TRUE(copies.Get(picture, all, 64, 64, SDL_Color{255, 255, 255, 255}));
  }
  EXPECT_LE(copies.bytes(), kBudget);
  EXPECT_GT(copies.bytes(), 0u);
}

}  // namespace
}  // namespace qm
