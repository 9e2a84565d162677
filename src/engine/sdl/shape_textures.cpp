#include "engine/sdl/shape_textures.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace qm {
namespace {
// Width of the soft edge in texels of the level: one to two pixels on screen.
constexpr float kEdge = 4.0f;
}  // namespace

int ShapeTextures::LevelFor(float diameterPx) {
  int size = kMinLevel;
  while (size < kMaxLevel && static_cast<float>(size) < 2 * diameterPx) size *= 2;
  return size;
}

SDL_Texture* ShapeTextures::Ring(int level, float thickness) {
  const int permille = std::clamp(static_cast<int>(std::lround(thickness * 1000.0f)), 1, 1000);
  return Get(level, permille);
}

SDL_Texture* ShapeTextures::Get(int size, int thicknessPermille) {
  const auto key = std::make_pair(size, thicknessPermille);
  if (auto it = textures_.find(key); it != textures_.end()) return it->second.get();

  const float outer = static_cast<float>(size) / 2;
  const float inner = thicknessPermille == 0 ? -1.0f : outer * (1.0f - static_cast<float>(thicknessPermille) / 1000.0f);
  std::vector<uint32_t> pixels(static_cast<size_t>(size) * static_cast<size_t>(size));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - outer;
      const float dy = static_cast<float>(y) + 0.5f - outer;
      const float d = std::sqrt(dx * dx + dy * dy);
      float alpha = std::clamp((outer - d) / kEdge, 0.0f, 1.0f);
      if (inner > 0) alpha *= std::clamp((d - inner) / kEdge, 0.0f, 1.0f);
      const auto a = static_cast<uint32_t>(std::lround(alpha * 255.0f));
      pixels[static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)] = (a << 24) | 0xFFFFFFu;
    }
  }
  TexturePtr texture(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, size, size));
  if (texture) {
    SDL_UpdateTexture(texture.get(), nullptr, pixels.data(), size * 4);
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
  }
  SDL_Texture* raw = texture.get();
  textures_[key] = std::move(texture);
  return raw;
}

}  // namespace qm
