#include <gtest/gtest.h>

#include <string>

#include "engine/sdl/font_library.h"
#include "engine/sdl/sdl_library.h"
#include "engine/sdl/shape_textures.h"
#include "engine/sdl/text_cache.h"
#include "engine/sdl/tinted_copies.h"
#include "software_canvas.h"

namespace qm {
namespace {

class KeptWhileUsedTest : public test::SoftwareCanvas {
 protected:
  SdlLibrary sdl{false};
};

// Font sizes an animated label passed through are closed once no frame asks for them; a size
// asked for every frame (the probe size picking a face, a steady label) stays open.
TEST_F(KeptWhileUsedTest, FontSizesCloseWhenNoFrameAsksForThem) {
  FontLibrary fonts;
  ASSERT_TRUE(fonts.Font(FontLibrary::Face::Latin, false, 40)) << "DejaVu Sans is needed";
  for (int size = 41; size < 71; ++size) ASSERT_TRUE(fonts.Font(FontLibrary::Face::Latin, true, size));
  fonts.EndFrame();
  ASSERT_EQ(fonts.count(), 31u);
  for (int frame = 0; frame < 200; ++frame) {
    EXPECT_TRUE(fonts.Font(FontLibrary::Face::Latin, false, 40));
    fonts.EndFrame();
  }
  EXPECT_EQ(fonts.count(), 1u);
  // A closed size opens again and still measures text.
  TTF_Font* again = fonts.Font(FontLibrary::Face::Latin, true, 50);
  ASSERT_TRUE(again);
  int w = 0;
  int h = 0;
  EXPECT_EQ(TTF_SizeUTF8(again, "Best score", &w, &h), 0);
  EXPECT_GT(w, 100);
}

// A text drawn in one frame only goes after a frame without it; one drawn in two frames stays
// until 120 frames pass without it, and the frame that drew a text never loses it. A text that
// goes takes its copies with it.
TEST_F(KeptWhileUsedTest, TextsStayByHowTheyAreDrawn) {
  struct Case {
    const char* name;
    int framesDrawn;  // in a row, from the first
    int gapFrames;    // then frames without it
    bool kept;
  };
  const Case cases[] = {
      {"once, next frame", 1, 0, true},           {"once, a frame later", 1, 1, false},
      {"twice, a frame later", 2, 1, true},       {"twice, 120 frames later", 2, 119, true},
      {"twice, 121 frames later", 2, 120, false},
  };
  FontLibrary fonts;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextCache texts(renderer.get(), fonts);
    TintedCopies copies(renderer.get(), 1 << 24);
    auto endFrame = [&] {
      texts.EndFrame(copies);
      copies.EndFrame();
    };
    for (int frame = 0; frame < c.framesDrawn; ++frame) {
      const TextCache::Text& text = texts.Get("Best score", true, 48, 0, TextCache::LineAlign::Center);
      ASSERT_TRUE(text.picture.texture());
      const auto w = static_cast<float>(text.width());
      const auto h = static_cast<float>(text.height());
      ASSERT_TRUE(copies.Get(text.source(), {0, 0, w, h}, text.width(), text.height(), {90, 200, 40, 255}).texture);
      endFrame();
    }
    for (int frame = 0; frame < c.gapFrames; ++frame) endFrame();
    EXPECT_EQ(texts.count(), c.kept ? 1u : 0u);
    EXPECT_EQ(copies.bytes() > 0, c.kept);
  }
}

// A large shape the frames stopped drawing is dropped with its copies; asked for again, it comes
// back whole under a new id, so no copy of the old one is taken for it.
TEST_F(KeptWhileUsedTest, ShapesUndrawnForLongAreDroppedAndRemade) {
  ShapeTextures shapes(renderer.get());
  TintedCopies copies(renderer.get(), 1 << 24);
  const TintedCopies::Source first = shapes.Ring(256, 0.12f);
  ASSERT_TRUE(first.texture);
  ASSERT_TRUE(copies.Get(first, {0, 0, 256, 256}, 100, 100, {255, 255, 255, 255}).texture);
  const std::vector<uint32_t> ring = Read(first.texture);
  for (int frame = 0; frame < 700; ++frame) {
    ASSERT_TRUE(shapes.Disc(64).texture);
    shapes.EndFrame(copies);
    copies.EndFrame();
  }
  EXPECT_EQ(shapes.count(), 1u);
  EXPECT_EQ(copies.bytes(), 0u);
  const TintedCopies::Source again = shapes.Ring(256, 0.12f);
  ASSERT_TRUE(again.texture);
  EXPECT_NE(again.id, first.id);
  EXPECT_EQ(Read(again.texture), ring);
  EXPECT_EQ(shapes.count(), 2u);
}

}  // namespace
}  // namespace qm
