#include "engine/sdl/tinted_copies.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "software_canvas.h"

namespace qm {
namespace {

// A source picture: a white square, opaque on its left half and half transparent on its right.
// Copies sample a texel past their area (as the slices of a nine-slice must), so the cases keep
// clear of the seam.
class TintedCopiesTest : public test::SoftwareCanvas {
 protected:
  void SetUp() override {
    SoftwareCanvas::SetUp();
    source = Picture(16, 16, [](int x, int /*y*/) { return x < 8 ? 0xFFFFFFFFu : 0x80FFFFFFu; });
    ASSERT_TRUE(source);
    picture = {nullptr, source.get(), TintedCopies::NewSourceId()};
  }

  // The copy drawn one to one at the top left over black.
  uint32_t DrawnPixel(SDL_Texture* copy, int w, int h, int x, int y, const SDL_Rect* area = nullptr) {
    SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer.get());
    const SDL_Rect dst{0, 0, w, h};
    SDL_RenderCopy(renderer.get(), copy, area, &dst);
    SDL_RenderPresent(renderer.get());
    return static_cast<const uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x];
  }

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
    SDL_Texture* copy = copies.Get(picture, c.area, c.w, c.h, tint).texture;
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
  SDL_Texture* first = copies.Get(picture, cases[0].area, 32, 48, tint).texture;
  EXPECT_EQ(copies.Get(picture, cases[0].area, 32, 48, tint).texture, first);
  EXPECT_NE(copies.Get(picture, cases[0].area, 32, 48, SDL_Color{200, 40, 90, 128}).texture, first);
  EXPECT_NE(copies.Get(picture, cases[0].area, 32, 47, tint).texture, first);
}

TEST_F(TintedCopiesTest, TheBudgetDropsTheLeastRecentlyUsedButNeverWhatTheFrameDrew) {
  constexpr size_t kBudget = 64 * 64 * 4 * 2;
  TintedCopies copies(renderer.get(), kBudget);
  const TintedCopies::Area all{0, 0, 16, 16};
  // One frame drawing far more than the budget keeps it all while it lasts.
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(copies.Get(picture, all, 64, 64 - i, SDL_Color{255, 255, 255, 255}).texture);
  const size_t drawn = copies.bytes();
  EXPECT_GT(drawn, kBudget);
  // Frames drawing only one copy let the rest go, down to the budget.
  for (int frame = 0; frame < 100; ++frame) {
    copies.EndFrame();
    ASSERT_TRUE(copies.Get(picture, all, 64, 64, SDL_Color{255, 255, 255, 255}).texture);
  }
  EXPECT_LE(copies.bytes(), kBudget);
  EXPECT_GT(copies.bytes(), 0u);
}

// A source its cache dropped takes its copies and their resampled pixels with it at once, not
// when the budget reaches them; another source's stay as they were.
TEST_F(TintedCopiesTest, AForgottenSourceTakesItsCopiesWithIt) {
  TintedCopies copies(renderer.get(), 1 << 24);
  const TintedCopies::Source other{nullptr, source.get(), TintedCopies::NewSourceId()};
  const TintedCopies::Area all{0, 0, 16, 16};
  const SDL_Color tint{200, 40, 90, 255};
  copies.BeginFrame();
  ASSERT_TRUE(copies.Get(picture, all, 40, 30, tint).texture);
  SDL_Texture* kept = copies.Get(other, all, 40, 30, tint).texture;
  ASSERT_TRUE(kept);
  copies.EndFrame();
  const size_t both = copies.bytes();
  copies.Forget(picture.id);
  copies.EndFrame();
  EXPECT_EQ(copies.bytes(), both / 2);
  copies.BeginFrame();
  const int64_t made = copies.made();
  EXPECT_EQ(copies.Get(other, all, 40, 30, tint).texture, kept);
  EXPECT_EQ(copies.made(), made);
}

// What changes every frame is drawn without a copy of its own: a size of one frame is scaled
// from the last copy of the area (or from the source when no copy has the colour), a fade of a
// kept size is its white copy modulated; what stays, and all of the first frame, gets its copy.
// A whole redraw of the same frame (no BeginFrame) decides as that frame did.
TEST_F(TintedCopiesTest, OnlyWhatStaysIsCopiedAndChangesAreModulated) {
  TexturePtr texture(SDL_CreateTextureFromSurface(renderer.get(), source.get()));
  ASSERT_TRUE(texture);
  const TintedCopies::Source drawn{texture.get(), source.get(), TintedCopies::NewSourceId()};
  TintedCopies copies(renderer.get(), 1 << 20);
  const TintedCopies::Area left{0, 0, 6, 16};
  const SDL_Color tint{200, 40, 90, 255};
  const SDL_Color green{20, 140, 90, 255};
  enum class From { OwnCopy, WhiteCopy, LastCopyScaled, SourceScaled };
  struct Step {
    const char* what;
    bool nextFrame;  // false: the same frame drawn again whole
    int size;
    SDL_Color tint;
    From from;
    bool modulated;
    int64_t made;  // copies made by then
  };
  const Step steps[] = {
      {"the first frame", true, 20, tint, From::OwnCopy, false, 1},
      {"a size first asked", true, 30, tint, From::LastCopyScaled, false, 1},
      {"the same frame drawn whole", false, 30, tint, From::LastCopyScaled, false, 1},
      {"asked again in the next frame", true, 30, tint, From::OwnCopy, false, 2},
      {"kept", true, 30, tint, From::OwnCopy, false, 2},
      {"fading", true, 30, {200, 40, 90, 200}, From::WhiteCopy, true, 3},
      {"fading on", true, 30, {200, 40, 90, 150}, From::WhiteCopy, true, 3},
      {"another colour", true, 30, green, From::WhiteCopy, true, 3},
      {"that colour kept", true, 30, green, From::OwnCopy, false, 4},
      {"growing in it and fading", true, 31, {20, 140, 90, 200}, From::LastCopyScaled, true, 4},
      {"growing in the first colour", true, 32, tint, From::SourceScaled, true, 4},
      {"growing on", true, 33, tint, From::SourceScaled, true, 4},
  };
  for (const Step& step : steps) {
    if (step.nextFrame) copies.BeginFrame();
    const TintedCopies::Drawing d = copies.Get(drawn, left, step.size, step.size, step.tint);
    ASSERT_TRUE(d.texture) << step.what;
    EXPECT_EQ(copies.made(), step.made) << step.what;
    EXPECT_EQ(d.scaled, step.from == From::LastCopyScaled || step.from == From::SourceScaled) << step.what;
    EXPECT_EQ(d.modulated(), step.modulated) << step.what;
    EXPECT_EQ(d.texture == texture.get(), step.from == From::SourceScaled) << step.what;
    if (step.from == From::SourceScaled)
      EXPECT_TRUE(d.area.x == 0 && d.area.y == 0 && d.area.w == 6 && d.area.h == 16) << step.what;
    else
      EXPECT_TRUE(SDL_RectEmpty(&d.area)) << step.what;
    // However it is drawn, the same pixels.
    SDL_BlendMode blend{};
    SDL_GetTextureBlendMode(d.texture, &blend);
    SDL_SetTextureColorMod(d.texture, d.mod.r, d.mod.g, d.mod.b);
    SDL_SetTextureAlphaMod(d.texture, d.mod.a);
    if (d.mod.a < 255) SDL_SetTextureBlendMode(d.texture, SDL_BLENDMODE_BLEND);
    const uint32_t got = DrawnPixel(d.texture, step.size, step.size, step.size / 2, step.size / 2,
                                    SDL_RectEmpty(&d.area) ? nullptr : &d.area);
    SDL_SetTextureColorMod(d.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(d.texture, 255);
    SDL_SetTextureBlendMode(d.texture, blend);
    const uint32_t expected = (uint32_t{step.tint.r} * step.tint.a / 255 << 16) |
                              (uint32_t{step.tint.g} * step.tint.a / 255 << 8) |
                              (uint32_t{step.tint.b} * step.tint.a / 255);
    for (const int shift : {0, 8, 16})
      EXPECT_NEAR(static_cast<int>((got >> shift) & 0xFF), static_cast<int>((expected >> shift) & 0xFF), 2)
          << step.what;
    copies.EndFrame();
  }
}

}  // namespace
}  // namespace qm
