#include "engine/sdl/turned_copies.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "software_canvas.h"

namespace qm {
namespace {

constexpr uint32_t kMark = 0xFFFF00FFu;

bool AllMarked(const std::vector<uint32_t>& pixels) {
  for (const uint32_t p : pixels)
    if (p != kMark) return false;
  return true;
}

// Copies are checked against what a new TurnedCopies draws for the same turn; a copy that is not
// drawn again keeps the mark painted over it.
class TurnedCopiesTest : public test::SoftwareCanvas {
 protected:
  void SetUp() override {
    SoftwareCanvas::SetUp();
    // Red on the left, translucent blue on the right: a turn shows in every edge.
    pixels = Picture(16, 8, [](int x, int /*y*/) { return x < 8 ? 0xFFFF0000u : 0x800000FFu; });
    ASSERT_TRUE(pixels);
    source = {nullptr, pixels.get(), TintedCopies::NewSourceId()};
  }

  static TurnedCopies::Turn Tilted() {
    TurnedCopies::Turn turn;
    turn.centre = {60.3f, 50.6f};
    turn.width = 40;
    turn.height = 20;
    turn.degrees = 30;
    turn.tint = {255, 255, 255, 255};
    return turn;
  }
  static TurnedCopies::Turn Bar() {
    TurnedCopies::Turn turn = Tilted();
    turn.width = 90;
    turn.height = 16;
    turn.radius = 8;
    turn.tint = {120, 200, 60, 255};
    return turn;
  }
  // What a copy of `turn` shows when drawn from nothing.
  std::vector<uint32_t> Fresh(const TurnedCopies::Turn& turn, bool rounded) {
    TurnedCopies fresh(renderer.get());
    TurnedCopies::Copy copy;
    EXPECT_TRUE(rounded ? fresh.GetRoundedRect(turn, copy) : fresh.Get(source, turn, copy));
    return Read(copy.texture, Area(copy));
  }
  static SDL_Rect Area(const TurnedCopies::Copy& copy) {
    return SDL_RectEmpty(&copy.area) ? SDL_Rect{0, 0, copy.box.w, copy.box.h} : copy.area;
  }

  SurfacePtr pixels;
  TintedCopies::Source source;
};

TEST_F(TurnedCopiesTest, ACopyIsDrawnAgainOnlyWhenItsTurnChanges) {
  using Turn = TurnedCopies::Turn;
  struct Change {
    const char* what;
    bool rounded;
    std::function<void(Turn&)> change;
    bool drawnAgain = true;  // false: the pixels it has are those of the new turn
  };
  const std::vector<Change> changes = {
      {"turned further", false, [](Turn& t) { t.degrees += 5; }},
      {"moved a fraction of a pixel", false, [](Turn& t) { t.centre.x += 0.25f; }},
      {"tinted", false,
       [](Turn& t) {
         t.tint = {255, 255, 255, 128};
       }},
      {"widened", false, [](Turn& t) { t.width += 6; }},
      {"a bar turned further", true, [](Turn& t) { t.degrees -= 7; }},
      {"a bar moved a fraction of a pixel", true, [](Turn& t) { t.centre.y += 0.5f; }},
      {"a bar moved by whole pixels", true, [](Turn& t) { t.centre.x += 3; }, false},
      {"a bar tinted", true,
       [](Turn& t) {
         t.tint = {40, 40, 200, 255};
       }},
      {"a bar rounder", true, [](Turn& t) { t.radius = 3; }},
      {"a bar stretched", true, [](Turn& t) { t.width += 12; }},
  };
  for (const Change& c : changes) {
    TurnedCopies copies(renderer.get());
    Turn turn = c.rounded ? Bar() : Tilted();
    auto get = [&](TurnedCopies::Copy& copy) {
      return c.rounded ? copies.GetRoundedRect(turn, copy) : copies.Get(source, turn, copy);
    };
    TurnedCopies::Copy first;
    ASSERT_TRUE(get(first)) << c.what;
    EXPECT_TRUE(Read(first.texture, Area(first)) == Fresh(turn, c.rounded)) << c.what;
    Paint(first.texture, Area(first), kMark);
    copies.EndFrame();
    // The same turn in the next frame: the copy as it is.
    TurnedCopies::Copy same;
    ASSERT_TRUE(get(same)) << c.what;
    EXPECT_EQ(same.texture, first.texture) << c.what;
    EXPECT_TRUE(AllMarked(Read(same.texture, Area(same)))) << "drawn again unchanged, before " << c.what;
    copies.EndFrame();
    c.change(turn);
    TurnedCopies::Copy changed;
    ASSERT_TRUE(get(changed)) << c.what;
    if (c.drawnAgain)
      EXPECT_TRUE(Read(changed.texture, Area(changed)) == Fresh(turn, c.rounded)) << c.what;
    else
      EXPECT_TRUE(AllMarked(Read(changed.texture, Area(changed)))) << "drawn again, " << c.what;
  }
}

// A chain's bar stretching and turning as it is dragged draws into the texture it has, and two
// drawings of one source in a frame have one copy each.
TEST_F(TurnedCopiesTest, BarsKeepTheirTextureAndDrawingsInOneFrameTakeOneEach) {
  TurnedCopies copies(renderer.get());
  TurnedCopies::Turn bar = Bar();
  TurnedCopies::Copy copy;
  ASSERT_TRUE(copies.GetRoundedRect(bar, copy));
  SDL_Texture* const texture = copy.texture;
  for (int frame = 0; frame < 10; ++frame) {
    copies.EndFrame();
    bar.width += 2;
    bar.degrees -= 2;
    ASSERT_TRUE(copies.GetRoundedRect(bar, copy));
    EXPECT_EQ(copy.texture, texture) << "frame " << frame;
    EXPECT_TRUE(Read(copy.texture, copy.area) == Fresh(bar, true)) << "frame " << frame;
  }

  TurnedCopies::Turn other = Tilted();
  other.degrees = -50;
  const TurnedCopies::Turn tilted = Tilted();
  copies.EndFrame();
  TurnedCopies::Copy a;
  TurnedCopies::Copy b;
  ASSERT_TRUE(copies.Get(source, tilted, a));
  ASSERT_TRUE(copies.Get(source, other, b));
  EXPECT_NE(a.texture, b.texture);
  EXPECT_TRUE(Read(a.texture) == Fresh(tilted, false));
  EXPECT_TRUE(Read(b.texture) == Fresh(other, false));
}

// A copy nothing draws stays for kKeptFrames frames (an icon that spins now and then), then goes.
TEST_F(TurnedCopiesTest, ACopyNothingTakesIsKeptForItsFramesThenDropped) {
  for (const int idle : {TurnedCopies::kKeptFrames, TurnedCopies::kKeptFrames + 1}) {
    TurnedCopies copies(renderer.get());
    TurnedCopies::Copy copy;
    ASSERT_TRUE(copies.Get(source, Tilted(), copy));
    Paint(copy.texture, Area(copy), kMark);
    copies.EndFrame();
    for (int frame = 0; frame < idle; ++frame) copies.EndFrame();
    ASSERT_TRUE(copies.Get(source, Tilted(), copy));
    EXPECT_EQ(AllMarked(Read(copy.texture)), idle == TurnedCopies::kKeptFrames) << idle << " frames idle";
  }
}

}  // namespace
}  // namespace qm
