#include "engine/sdl/composite_layers.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "software_canvas.h"

namespace qm {
namespace {

using CompositeLayersTest = test::SoftwareCanvas;

constexpr uint64_t kBoard = 11;
constexpr uint64_t kCard = 22;
constexpr SDL_Rect kBoardBox{10, 20, 64, 48};

// What moves every frame is drawn as it is: a key is ripe for a layer only when the frame before
// listed it too, and a made layer is found by its key while every frame names it.
TEST_F(CompositeLayersTest, ALayerIsMadeForAKeyListedTwiceInARowAndFoundWhileNamed) {
  CompositeLayers layers;
  bool ripe = true;
  EXPECT_EQ(layers.Note(kBoard, ripe), nullptr);
  EXPECT_FALSE(ripe) << "ripe at its first frame";
  layers.EndFrame();
  EXPECT_EQ(layers.Note(kBoard, ripe), nullptr);
  EXPECT_TRUE(ripe);
  SDL_Texture* made = layers.Make(renderer.get(), kBoard, kBoardBox);
  ASSERT_TRUE(made);
  int w = 0, h = 0;
  SDL_QueryTexture(made, nullptr, nullptr, &w, &h);
  EXPECT_EQ(w, kBoardBox.w);
  EXPECT_EQ(h, kBoardBox.h);
  // Opaque: copied over what lies there as it is.
  SDL_BlendMode blend{};
  SDL_GetTextureBlendMode(made, &blend);
  EXPECT_EQ(blend, SDL_BLENDMODE_NONE);
  EXPECT_EQ(layers.bytes(), 4u * 64 * 48);
  for (int frame = 0; frame < 5; ++frame) {
    layers.EndFrame();
    EXPECT_EQ(layers.Note(kBoard, ripe), made) << "frame " << frame;
    EXPECT_FALSE(ripe) << "made again, frame " << frame;
  }

  // Listed, left out for a frame, listed again: not two in a row.
  layers.EndFrame();
  EXPECT_EQ(layers.Note(kCard, ripe), nullptr);
  layers.EndFrame();
  layers.EndFrame();
  EXPECT_EQ(layers.Note(kCard, ripe), nullptr);
  EXPECT_FALSE(ripe);
}

TEST_F(CompositeLayersTest, ALayerAFrameDoesNotNameGoesAndDropForgetsAll) {
  CompositeLayers layers;
  bool ripe = false;
  for (const uint64_t key : {kBoard, kCard}) ASSERT_EQ(layers.Note(key, ripe), nullptr);
  layers.EndFrame();
  for (const uint64_t key : {kBoard, kCard}) {
    ASSERT_EQ(layers.Note(key, ripe), nullptr);
    ASSERT_TRUE(ripe);
    ASSERT_TRUE(layers.Make(renderer.get(), key, kBoardBox));
  }
  EXPECT_EQ(layers.count(), 2u);
  layers.EndFrame();
  // The card is no longer drawn the same: its layer and its pixels go; the board's stays.
  SDL_Texture* board = layers.Note(kBoard, ripe);
  ASSERT_TRUE(board);
  layers.EndFrame();
  EXPECT_EQ(layers.count(), 1u);
  EXPECT_EQ(layers.bytes(), 4u * 64 * 48);
  EXPECT_EQ(layers.Note(kCard, ripe), nullptr);
  EXPECT_FALSE(ripe) << "the card was not listed in the frame before";
  EXPECT_EQ(layers.Note(kBoard, ripe), board);

  // Dropped (a new output size), nothing is kept, not even what the last frame listed.
  layers.Drop();
  EXPECT_EQ(layers.count(), 0u);
  EXPECT_EQ(layers.bytes(), 0u);
  EXPECT_EQ(layers.Note(kBoard, ripe), nullptr);
  EXPECT_FALSE(ripe);
}

// The layers and the backdrop share one window buffer's worth of pixels, for the output's size.
TEST_F(CompositeLayersTest, LayersFitTheBudgetTheyShareWithTheBackdrop) {
  constexpr int kW = 100;
  constexpr int kH = 80;
  constexpr size_t kFrameBytes = 4u * kW * kH;
  const SDL_Rect frame{0, 0, kW, kH};
  CompositeLayers layers;
  layers.SetFrame(kW, kH);
  EXPECT_TRUE(layers.Fits(frame, 0));
  EXPECT_FALSE(layers.Fits(frame, 4)) << "the backdrop's pixels count too";
  EXPECT_FALSE(layers.Fits({0, 0, kW, kH / 2}, kFrameBytes)) << "beside a whole backdrop";

  bool ripe = false;
  ASSERT_EQ(layers.Note(kBoard, ripe), nullptr);
  layers.EndFrame();
  ASSERT_EQ(layers.Note(kBoard, ripe), nullptr);
  ASSERT_TRUE(layers.Make(renderer.get(), kBoard, {0, 0, kW, kH / 2}));
  EXPECT_TRUE(layers.Fits({0, 0, kW, kH / 2}, 0));
  EXPECT_FALSE(layers.Fits({0, 0, kW, kH / 2 + 1}, 0)) << "the layers held count";
  // A larger output, a larger budget.
  layers.SetFrame(2 * kW, 2 * kH);
  EXPECT_TRUE(layers.Fits(frame, 0));
  // A layer that goes gives its pixels back.
  layers.SetFrame(kW, kH);
  layers.EndFrame();
  layers.EndFrame();
  EXPECT_EQ(layers.count(), 0u);
  EXPECT_TRUE(layers.Fits(frame, 0));
}

}  // namespace
}  // namespace qm
