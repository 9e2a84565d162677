#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/sdl/sdl_handles.h"

namespace qm::test {

// SDL's software renderer on a memory surface, for the parts that make and keep textures.
class SoftwareCanvas : public ::testing::Test {
 protected:
  static constexpr int kSide = 256;

  void SetUp() override {
    surface.reset(SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_TRUE(surface);
    renderer.reset(SDL_CreateSoftwareRenderer(surface.get()));
    ASSERT_TRUE(renderer);
  }

  // The `area` part of `texture` as it holds it (alpha too), row by row.
  std::vector<uint32_t> Read(SDL_Texture* texture, const SDL_Rect& area) {
    SDL_Renderer* r = renderer.get();
    SDL_SetRenderTarget(r, nullptr);
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_GetTextureBlendMode(texture, &blend);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    const SDL_Rect placed{0, 0, area.w, area.h};
    SDL_RenderCopy(r, texture, &area, &placed);
    SDL_SetTextureBlendMode(texture, blend);
    std::vector<uint32_t> pixels(static_cast<size_t>(area.w) * static_cast<size_t>(area.h));
    SDL_RenderReadPixels(r, &placed, SDL_PIXELFORMAT_ARGB8888, pixels.data(), area.w * 4);
    return pixels;
  }
  // The whole of `texture`.
  std::vector<uint32_t> Read(SDL_Texture* texture) {
    SDL_Rect all{};
    SDL_QueryTexture(texture, nullptr, nullptr, &all.w, &all.h);
    return Read(texture, all);
  }
  // A picture of `width` x `height` texels, each `argb(x, y)`.
  static SurfacePtr Picture(int width, int height, const std::function<uint32_t(int, int)>& argb) {
    SurfacePtr picture(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!picture) return picture;
    auto* pixels = static_cast<uint32_t*>(picture->pixels);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) pixels[y * picture->pitch / 4 + x] = argb(x, y);
    return picture;
  }
  // Writes `argb` over the `area` part of a streaming texture.
  static void Paint(SDL_Texture* texture, const SDL_Rect& area, uint32_t argb) {
    const std::vector<uint32_t> pixels(static_cast<size_t>(area.w) * static_cast<size_t>(area.h), argb);
    SDL_UpdateTexture(texture, &area, pixels.data(), area.w * 4);
  }

  SurfacePtr surface;
  RendererPtr renderer;
};

}  // namespace qm::test
