#include "engine/sdl/backdrop_layer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

#include "software_canvas.h"

namespace qm {
namespace {

using BackdropLayerTest = test::SoftwareCanvas;

// A frame of `count` drawings, known as first, first + 1, ...
std::vector<uint64_t> Frame(size_t count, uint64_t first = 1) {
  std::vector<uint64_t> hashes(count);
  std::iota(hashes.begin(), hashes.end(), first);
  return hashes;
}

// Frames whose first `common` drawings stay the same, until the layer asks to be drawn;
// how many frames that took (0: not within a hundred).
int FramesToSettle(BackdropLayer& layer, const std::vector<uint64_t>& hashes, size_t common) {
  for (int frame = 1; frame <= 100; ++frame)
    if (layer.Follow(hashes, common) != 0) return frame;
  return 0;
}

// Asks to be drawn once the drawings stayed for its settle frames, not before.
void ExpectSettles(BackdropLayer& layer, const std::vector<uint64_t>& hashes, size_t common) {
  const int frames = FramesToSettle(layer, hashes, common);
  EXPECT_GE(frames, BackdropLayer::kSettleFrames);
  EXPECT_LE(frames, BackdropLayer::kSettleFrames + 1);
}

// Only leading drawings that stay for kSettleFrames frames in a row, and are enough to be worth a
// frame-sized copy, are drawn into the layer; changes that keep moving the common start never are.
TEST_F(BackdropLayerTest, LeadingDrawingsSettleIntoTheLayerOnlyWhenTheyStay) {
  const std::vector<uint64_t> hashes = Frame(10);
  {
    BackdropLayer layer;
    ExpectSettles(layer, hashes, 6);
  }
  {
    BackdropLayer layer;
    EXPECT_EQ(FramesToSettle(layer, hashes, 3), 0) << "too few drawings to be worth a layer";
  }
  {
    BackdropLayer layer;
    for (int frame = 0; frame < 5 * BackdropLayer::kSettleFrames; ++frame)
      EXPECT_EQ(layer.Follow(hashes, frame % 2 ? 6 : 7), 0u)
          << "a common start that moves every frame, frame " << frame;
  }
}

TEST_F(BackdropLayerTest, TheLayerHoldsItsDrawingsUntilTheyNoLongerLead) {
  BackdropLayer layer;
  std::vector<uint64_t> hashes = Frame(10);
  ASSERT_NE(FramesToSettle(layer, hashes, 6), 0);
  SDL_Texture* texture = layer.Take(renderer.get(), 64, 48, hashes, 6);
  ASSERT_TRUE(texture);
  EXPECT_EQ(layer.count(), 6u);
  EXPECT_EQ(layer.texture(), texture);
  EXPECT_EQ(layer.bytes(), 4u * 64 * 48);
  // Copied over the frame as it is: blended, it would mix with what the frame had there.
  SDL_BlendMode blend{};
  SDL_GetTextureBlendMode(texture, &blend);
  EXPECT_EQ(blend, SDL_BLENDMODE_NONE);

  // What follows the layer's drawings changes: the layer stays as it is, nothing to draw.
  hashes[8] = 99;
  for (int frame = 0; frame < 3 * BackdropLayer::kSettleFrames; ++frame) EXPECT_EQ(layer.Follow(hashes, 6), 0u);
  EXPECT_EQ(layer.texture(), texture);
  // More leading drawings settle: drawn again, into the texture it has.
  ASSERT_NE(FramesToSettle(layer, hashes, 8), 0);
  EXPECT_EQ(layer.Take(renderer.get(), 64, 48, hashes, 8), texture);
  EXPECT_EQ(layer.count(), 8u);

  // One of its drawings changes: the layer and its pixels go.
  hashes[2] = 77;
  EXPECT_EQ(layer.Follow(hashes, 2), 0u);
  EXPECT_EQ(layer.count(), 0u);
  EXPECT_EQ(layer.texture(), nullptr);
  EXPECT_EQ(layer.bytes(), 0u);
}

TEST_F(BackdropLayerTest, AFrameShorterThanTheLayerOrDroppingItEmptiesIt) {
  const std::vector<uint64_t> hashes = Frame(10);
  BackdropLayer layer;
  ASSERT_NE(FramesToSettle(layer, hashes, 6), 0);
  ASSERT_TRUE(layer.Take(renderer.get(), 64, 48, hashes, 6));
  // The same first drawings, but fewer of them than the layer holds.
  EXPECT_EQ(layer.Follow(Frame(4), 4), 0u);
  EXPECT_EQ(layer.texture(), nullptr);

  ASSERT_NE(FramesToSettle(layer, hashes, 6), 0);
  ASSERT_TRUE(layer.Take(renderer.get(), 64, 48, hashes, 6));
  layer.Drop();
  EXPECT_EQ(layer.count(), 0u);
  EXPECT_EQ(layer.bytes(), 0u);
  // Dropped, it settles again from nothing.
  ExpectSettles(layer, hashes, 6);
  // A new output size gives a texture of that size.
  ASSERT_TRUE(layer.Take(renderer.get(), 80, 40, hashes, 6));
  int w = 0, h = 0;
  SDL_QueryTexture(layer.texture(), nullptr, nullptr, &w, &h);
  EXPECT_EQ(w, 80);
  EXPECT_EQ(h, 40);
}

}  // namespace
}  // namespace qm
