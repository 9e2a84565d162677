/*
 * Paints white discs and rings into square alpha textures when first asked for and keeps them by
 * side and ring thickness. Requests end in Get, which calls Make on a miss and stamps the entry
 * with the current frame. EndFrame advances that frame count and drops entries left unstamped too
 * long.
 */
#include "engine/sdl/shape_textures.h"

#include <algorithm>
#include <cmath>

namespace qm {
namespace {
// Width of the soft edge in texels of the level: one to two pixels on screen.
constexpr float kEdge = 4.0f;
// Shapes not drawn in this many listed frames are dropped: longer than texts are kept, as a
// large level takes milliseconds to make again.
constexpr int64_t kKeepFrames = 600;
}  // namespace

int ShapeTextures::LevelFor(float diameterPx) {
  // A shape 100 pixels across needs 200 texels, so doubling from 16 stops at 256. Beyond 512
  // pixels the level stays at 1024, less than twice the shape.
  int size = kMinLevel;
  while (size < kMaxLevel && static_cast<float>(size) < 2 * diameterPx) size *= 2;
  return size;
}

TintedCopies::Source ShapeTextures::Ring(int level, float thickness) {
  // At least 1, since 0 is the key of the disc.
  const int permille = std::clamp(static_cast<int>(std::lround(thickness * 1000.0f)), 1, 1000);
  return Get(level, permille);
}

TintedCopies::Source ShapeTextures::Get(int size, int thicknessPermille) {
  const auto key = std::make_pair(size, thicknessPermille);
  auto it = shapes_.find(key);
  if (it == shapes_.end()) it = shapes_.emplace(key, Shape{Make(size, thicknessPermille), frame_}).first;
  it->second.lastUsed = frame_;
  return it->second.picture.source();
}

void ShapeTextures::EndFrame(TintedCopies& copies) {
  ++frame_;
  std::erase_if(shapes_, [&](const auto& entry) {
    const bool drop = frame_ - entry.second.lastUsed > kKeepFrames;
    // The id is read here because the entry is destroyed once this returns true.
    if (drop) copies.Forget(entry.second.picture.source().id);
    return drop;
  });
}

PixelSource ShapeTextures::Make(int size, int thicknessPermille) {
  SurfacePtr shape(SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!shape) return {};

  const float outer = static_cast<float>(size) / 2;
  // Side 64 with thickness 250 gives outer 32 and inner 24; a disc's -1 skips the inner edge
  // below.
  const float inner = thicknessPermille == 0 ? -1.0f : outer * (1.0f - static_cast<float>(thicknessPermille) / 1000.0f);
  auto* pixels = static_cast<uint32_t*>(shape->pixels);
  const auto stride = static_cast<size_t>(shape->pitch / 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - outer;
      const float dy = static_cast<float>(y) + 0.5f - outer;
      const float d = std::sqrt(dx * dx + dy * dy);
      // With outer 32, a texel centre at distance 30 gets alpha 0.5.
      float alpha = std::clamp((outer - d) / kEdge, 0.0f, 1.0f);
      if (inner > 0) alpha *= std::clamp((d - inner) / kEdge, 0.0f, 1.0f);
      const auto a = static_cast<uint32_t>(std::lround(alpha * 255.0f));
      pixels[static_cast<size_t>(y) * stride + static_cast<size_t>(x)] = (a << 24) | 0xFFFFFFu;
    }
  }
  return PixelSource::Make(renderer_, std::move(shape));
}

}  // namespace qm
