#include <gtest/gtest.h>

#include <SDL_image.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/sdl/font_library.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/text_metrics.h"
#include "offscreen_world.h"
#include "support/offscreen_gl.h"

namespace qm {
namespace {

constexpr Color kRed = Color::Rgb(255, 0, 0);
constexpr Color kGreen = Color::Rgb(0, 255, 0);
constexpr Color kBlue = Color::Rgb(0, 0, 255);

bool Near(FrameImage::Rgba p, int r, int g, int b, int tolerance = 4) {
  // Alpha is not compared. The tolerance absorbs rounding in blending and scaling.
  return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
}

class RendererTest : public test::OffscreenWorld {
 protected:
  // Plain references to views and an image that the scene owns; they hold only as long as those
  // views are not destroyed.
  struct CardBoard {
    View& card;
    Image& cardImage;
    View& board;
  };

  // The game screen's big shapes: a full gradient background, and a see-through card holding a
  // clipping board.
  void AddBackground() {
    // Exactly the layout's size, so no black is left for a mistake in redrawing to hide against.
    View& back = AddView(root(), "back", {0, 0}, {1080, 1920});
    AddImage(back, Image::Shape::Gradient, Color::Rgb(40, 60, 160)).SetBottomColor(Color::Rgb(10, 20, 60));
  }
  CardBoard AddCardWithBoard() {
    View& card = AddView(root(), "card", {0, 0}, {900, 1000});
    // An alpha of 60 out of 255 lets the gradient through, so the card's pixels depend on what
    // lies beneath it.
    Image& cardImage = AddImage(card, Image::Shape::RoundedRect, Color::Rgb(255, 255, 255, 60));
    cardImage.SetCornerRadius(50);
    View& board = AddView(card, "board", {0, 0}, {800, 900});
    board.SetClipChildren(true);
    return {card, cardImage, board};
  }
};

TEST_F(RendererTest, DiscHasItsColourInsideAndBackgroundAroundWithSoftEdge) {
  View& v = AddView(root(), "dot", {-200, 300}, {200, 200});  // 100 px across on screen
  AddImage(v, Image::Shape::Disc, Color::Rgb(200, 40, 90));
  const FrameImage f = Draw();
  ASSERT_EQ(f.width(), 540);
  ASSERT_EQ(f.height(), 960);
  const Vec2 c = Px({-200, 300});
  // x is (540 - 200) / 2 = 170, and y is (960 - 300) / 2 = 330 because the axis flips.
  EXPECT_EQ(c, (Vec2{170, 330}));
  EXPECT_TRUE(Near(PixelAt(f, c), 200, 40, 90));
  EXPECT_TRUE(Near(PixelAt(f, c + Vec2{45, 0}), 200, 40, 90));
  EXPECT_TRUE(Near(PixelAt(f, c + Vec2{0, -45}), 200, 40, 90));
  // The bounding square's corners lie outside the disc.
  EXPECT_EQ(PixelAt(f, c + Vec2{-48, -48}), test::kBlack);
  EXPECT_EQ(PixelAt(f, c + Vec2{60, 0}), test::kBlack);
  // Anti-aliased: somewhere along the rim a pixel is part way between disc and background.
  bool partial = false;
  // The scan runs across the radius of 50 px; a red between 10 and 190 is neither the black
  // outside nor the disc's full 200.
  for (int dx = 45; dx <= 52; ++dx) {
    const auto p = PixelAt(f, c + Vec2{static_cast<float>(dx), 0.5f});
    partial = partial || (p.r > 10 && p.r < 190);
  }
  EXPECT_TRUE(partial);
}

TEST_F(RendererTest, FullTransformIsHonouredRotationScaleAndParents) {
  // A thin bar turned a quarter: it now stands upright.
  View& bar = AddView(root(), "bar", {0, 0}, {400, 40});
  bar.SetLocalEuler({0, 0, 90});
  AddImage(bar, Image::Shape::Rect, kGreen);
  // A disc scaled twice: 50 units becomes 100 across (50 px).
  View& disc = AddView(root(), "disc", {-300, -500}, {50, 50});
  disc.SetLocalScale({2, 2, 1});
  AddImage(disc, Image::Shape::Disc, kBlue);
  // A child 300 units right of a parent turned by 90 degrees ends up 300 units above it.
  View& arm = AddView(root(), "arm", {0, 400}, {10, 10});
  arm.SetLocalEuler({0, 0, 90});
  View& hand = AddView(arm, "hand", {300, 0}, {60, 60});
  AddImage(hand, Image::Shape::Rect, kRed);

  const FrameImage f = Draw();
  const Vec2 centre = Px({0, 0});
  // The bar is 200 x 20 px. Upright it reaches 100 px above and below the centre but 10 px to the
  // sides, so 90 px tells the two positions apart.
  EXPECT_TRUE(Near(PixelAt(f, centre + Vec2{0, 90}), 0, 255, 0));
  EXPECT_TRUE(Near(PixelAt(f, centre + Vec2{0, -90}), 0, 255, 0));
  EXPECT_EQ(PixelAt(f, centre + Vec2{90, 0}), test::kBlack);

  const Vec2 d = Px({-300, -500});
  // The scaled radius is 25 px, so 20 is inside and 30 outside; unscaled it would be 12.5 px and
  // both would be black.
  EXPECT_TRUE(Near(PixelAt(f, d + Vec2{20, 0}), 0, 0, 255));
  EXPECT_EQ(PixelAt(f, d + Vec2{30, 0}), test::kBlack);

  // The arm stands at (0, 400), and its turn carries the offset (300, 0) to (0, 300).
  EXPECT_TRUE(Near(PixelAt(f, Px({0, 700})), 255, 0, 0));
  // Where the hand would be if the parent's turn were ignored.
  EXPECT_EQ(PixelAt(f, Px({300, 400})), test::kBlack);
}

TEST_F(RendererTest, TurnedBarsHaveSmoothStraightEdges) {
  // A chain's link bar at angles a drag gives: along its long side, the edge found from each
  // column's coverage lies on a straight line; stair steps put it off by a sixth of a pixel.
  View& bar = AddView(root(), "bar", {0, 0}, {600, 40});
  AddImage(bar, Image::Shape::RoundedRect, kGreen).SetCornerRadius(20);
  for (const float degrees : {7.0f, 17.0f, -31.0f, 60.0f}) {
    bar.SetLocalEuler({0, 0, degrees});
    const FrameImage f = Draw();
    const Vec2 c = Px({0, 0});
    std::vector<float> xs;
    std::vector<float> edges;
    for (int x = static_cast<int>(c.x) - 40; x <= static_cast<int>(c.x) + 40; x += 3) {
      int first = static_cast<int>(c.y) - 150;
      while (first < static_cast<int>(c.y) + 150 && f.Pixel(x, first).g == 0) ++first;
      // The uncovered part of the column down to inside the bar is where its edge lies.
      float edge = static_cast<float>(first - 2);
      for (int y = first - 2; y < first + 6; ++y) edge += 1.0f - static_cast<float>(f.Pixel(x, y).g) / 255;
      xs.push_back(static_cast<float>(x));
      edges.push_back(edge);
    }
    const auto n = static_cast<float>(xs.size());
    float sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (size_t i = 0; i < xs.size(); ++i) {
      sx += xs[i];
      sy += edges[i];
      sxx += xs[i] * xs[i];
      sxy += xs[i] * edges[i];
    }
    const float slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    const float offset = (sy - slope * sx) / n;
    float worst = 0;
    for (size_t i = 0; i < xs.size(); ++i) worst = std::max(worst, std::fabs(edges[i] - (offset + slope * xs[i])));
    EXPECT_LT(worst, 0.1f) << degrees << " degrees";
  }
}

TEST_F(RendererTest, RoundedRectRingAndGradient) {
  View& card = AddView(root(), "card", {0, 500}, {600, 300});
  AddImage(card, Image::Shape::RoundedRect, kGreen).SetCornerRadius(80);
  View& ring = AddView(root(), "ring", {0, 0}, {400, 400});
  AddImage(ring, Image::Shape::Ring, kRed).SetRingThickness(0.2f);
  View& sky = AddView(root(), "sky", {0, -600}, {400, 400});
  Image& g = AddImage(sky, Image::Shape::Gradient, kRed);
  g.SetBottomColor(kBlue);

  const FrameImage f = Draw();
  // Card: the middle of each edge is filled, the very corner is cut round.
  const Vec2 c = Px({0, 500});
  EXPECT_TRUE(Near(PixelAt(f, c), 0, 255, 0));
  EXPECT_TRUE(Near(PixelAt(f, c + Vec2{146, 0}), 0, 255, 0));
  EXPECT_TRUE(Near(PixelAt(f, c + Vec2{0, -71}), 0, 255, 0));
  // The card is 300 x 150 px with corners of 40 px, so this corner's circle is centred at (-110,
  // -35). The point here is 55 px from that centre and cut away; the one below is 28 px from it
  // and filled.
  EXPECT_EQ(PixelAt(f, c + Vec2{-149, -74}), test::kBlack);
  EXPECT_TRUE(Near(PixelAt(f, c + Vec2{-130, -55}), 0, 255, 0));
  // Slices meet without a seam, wherever the card's edges fall between pixels.
  card.SetAnchoredPosition({0.7f, 500.3f});
  // Half of 0.7 and of 601.3 are not whole pixels, so the slices' borders fall inside pixels,
  // where a gap or a double blend would show.
  card.SetSizeDelta({601.3f, 299.1f});
  const FrameImage moved = Draw();
  // The card reaches about 150 px to each side and 75 px up and down, so these scans stay clear of
  // its soft rim while crossing the borders between slices.
  for (int dx = -140; dx <= 140; ++dx)
    ASSERT_TRUE(Near(PixelAt(moved, c + Vec2{static_cast<float>(dx), 0}), 0, 255, 0)) << dx;
  for (int dy = -65; dy <= 65; ++dy)
    ASSERT_TRUE(Near(PixelAt(moved, c + Vec2{0, static_cast<float>(dy)}), 0, 255, 0)) << dy;
  // Ring: 100 px radius, 20 px band; empty in the middle.
  const Vec2 r = Px({0, 0});
  // These probes read f, taken before the card moved. The band runs from 80 to 100 px, so 70 lies
  // in the hole and 90 in the band.
  EXPECT_EQ(PixelAt(f, r), test::kBlack);
  EXPECT_EQ(PixelAt(f, r + Vec2{70, 0}), test::kBlack);
  EXPECT_TRUE(Near(PixelAt(f, r + Vec2{90, 0}), 255, 0, 0));
  EXPECT_TRUE(Near(PixelAt(f, r + Vec2{0, -90}), 255, 0, 0));
  // Gradient: red on top, blue at the bottom, a mix between.
  const Vec2 s = Px({0, -600});
  // The square reaches 100 px from its centre, so this row is one short of the edge and already
  // has a trace of the other colour; hence the wider tolerance.
  EXPECT_TRUE(Near(PixelAt(f, s + Vec2{0, -99}), 255, 0, 0, 8));
  EXPECT_TRUE(Near(PixelAt(f, s + Vec2{0, 99}), 0, 0, 255, 8));
  EXPECT_TRUE(Near(PixelAt(f, s), 128, 0, 128, 8));
}

TEST_F(RendererTest, PressedButtonDarkensItsImage) {
  View& v = AddView(root(), "ok", {0, 0}, {300, 120});
  Image& img = AddImage(v, Image::Shape::Rect, Color::Rgb(200, 200, 200));
  img.raycastTarget = true;
  v.AddComponent<Button>();
  const Vec2 c = Px({0, 0});
  const FrameImage up = Draw();
  // Given straight to the scene in window pixels, without going through SDL's event queue; the
  // next Draw shows the result.
  engine->scene().PointerDown(c);
  const FrameImage down = Draw();
  engine->scene().PointerUp(c);
  const FrameImage again = Draw();
  EXPECT_TRUE(Near(PixelAt(up, c), 200, 200, 200));
  // Asks for a drop of more than 30 from 200, without fixing the exact tint.
  EXPECT_LT(PixelAt(down, c).r, 170);
  EXPECT_TRUE(Near(PixelAt(again, c), 200, 200, 200));
}

// How many pixels of `f` inside the window rect differ from black.
int Ink(const FrameImage& f, Vec2 lo, Vec2 hi) {
  int n = 0;
  // The low corner is counted and the high one is not, so two boxes sharing an edge count no pixel
  // twice. Pixel y grows downwards, so lo must be the upper left corner.
  for (int y = static_cast<int>(lo.y); y < static_cast<int>(hi.y); ++y)
    for (int x = static_cast<int>(lo.x); x < static_cast<int>(hi.x); ++x)
      if (!(f.Pixel(x, y) == test::kBlack)) ++n;
  return n;
}

TEST_F(RendererTest, LabelsRenderEveryScriptWithRealGlyphs) {
  struct Case {
    const char* language;
    const char* first;
    const char* second;  // different letters: missing glyphs would draw the same boxes
    FontLibrary::Face face;
  };
  const Case cases[] = {
      {"English", "Best score", "Game over", FontLibrary::Face::Latin},
      {"Turkish", "Ğüşİöç", "Oyun bitti", FontLibrary::Face::Latin},
      {"Russian", "Привет", "Счёт игры", FontLibrary::Face::Latin},
      {"Chinese", "最高分", "游戏结束", FontLibrary::Face::Chinese},
      {"Korean", "최고 점수", "게임 종료", FontLibrary::Face::Korean},
  };
  // A second library, used just to ask which face a text gets; the labels are drawn by the engine.
  FontLibrary fonts;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.language);
    EXPECT_EQ(fonts.Pick(k.first, true), k.face);
    EXPECT_EQ(fonts.Pick(k.second, false), k.face);
    std::vector<FrameImage> frames;
    for (const char* text : {k.first, k.second}) {
      View& v = AddView(root(), "text", {0, 0}, {1000, 200});
      Label& l = v.AddComponent<Label>();
      l.SetText(text);
      l.SetFontSize(80);
      l.SetBold(true);
      frames.push_back(Draw());
      // Without this the first text would still be there under the second, and the two frames
      // would differ whatever the glyphs were.
      v.Destroy();
    }
    const Vec2 lo = Px({-500, 100});
    const Vec2 hi = Px({500, -100});
    // Ink alone would also come from placeholder boxes, which is why the frames of the two texts
    // must differ as well.
    EXPECT_GT(Ink(frames[0], lo, hi), 200);
    EXPECT_GT(Ink(frames[1], lo, hi), 200);
    EXPECT_NE(frames[0].pixels(), frames[1].pixels());
  }
}

TEST_F(RendererTest, LabelAlignsAndTakesItsColour) {
  View& v = AddView(root(), "score", {0, 0}, {1000, 200});
  Label& l = v.AddComponent<Label>();
  l.SetText("1024");
  l.SetFontSize(100);
  l.SetColor(kRed);
  l.hAlign = Label::Align::Start;
  const FrameImage left = Draw();
  const Vec2 lo = Px({-500, 100});
  const Vec2 mid = Px({0, -100});
  const Vec2 hi = Px({500, -100});
  // The corner mid lies on the lower edge of the label's box, so lo to mid is the left half, and
  // (mid.x, lo.y) to hi is the right half.
  EXPECT_GT(Ink(left, lo, mid), 100);
  EXPECT_EQ(Ink(left, {mid.x, lo.y}, hi), 0);
  // Some pixel is pure label colour.
  bool red = false;
  // Pixels are packed as alpha, red, green, blue from the top byte down, so this value is opaque
  // pure red.
  for (uint32_t p : left.pixels()) red = red || p == 0xFFFF0000u;
  EXPECT_TRUE(red);

  l.hAlign = Label::Align::End;
  // The alignment is a plain field with no setter to report the change, so the redraw has to be
  // asked for by hand.
  View::Invalidate();
  const FrameImage right = Draw();
  EXPECT_EQ(Ink(right, lo, mid), 0);
  EXPECT_GT(Ink(right, {mid.x, lo.y}, hi), 100);
}

// The same frames drawn by each way the game draws: SDL's software renderer, and GL into a frame
// texture (a window on SDL's display-less driver, drawn by Mesa's software GL where no GPU is).
class RedrawTest : public RendererTest, public ::testing::WithParamInterface<DrawTarget> {
 protected:
  void SetUp() override {
    if (GetParam() == DrawTarget::Software) {
      RendererTest::SetUp();
      return;
    }
    gl_.emplace();
    Engine::Options options;
    OffscreenGl::Choose(options);
    Open(options);
    if (engine && !OffscreenGl::Drawing(*engine))
      GTEST_SKIP() << "SDL could not make a GL renderer on its offscreen driver here (EGL and Mesa's GL); the "
                      "log says why";
  }
  void TearDown() override {
    if (gl_) OffscreenGl::KeepLibrariesLoaded();
    RendererTest::TearDown();
    gl_.reset();
  }

 private:
  std::optional<OffscreenGl> gl_;
};

INSTANTIATE_TEST_SUITE_P(Targets, RedrawTest, ::testing::Values(DrawTarget::Software, DrawTarget::Gl), DrawTargetName);

TEST_F(RendererTest, DrawsOnlyWhenSomethingChanged) {
  View& v = AddView(root(), "dot", {0, 0}, {100, 100});
  Image& img = AddImage(v, Image::Shape::Disc, kRed);
  engine->Frame();
  // Taken after the first frame, which had to draw; the ten idle frames must add nothing to it.
  const int64_t drawn = engine->renderer().DrawCount();
  for (int i = 0; i < 10; ++i) engine->Frame();
  EXPECT_EQ(engine->renderer().DrawCount(), drawn);

  img.SetColor(kBlue);
  engine->Frame();
  EXPECT_EQ(engine->renderer().DrawCount(), drawn + 1);
  // A move (as tweens and steps make) is a change; writing the place it already has is not.
  v.SetAnchoredPosition({200, 0});
  engine->Frame();
  EXPECT_EQ(engine->renderer().DrawCount(), drawn + 2);
  v.SetAnchoredPosition({200, 0});
  v.SetLocalScale(v.LocalScale());
  engine->Frame();
  EXPECT_EQ(engine->renderer().DrawCount(), drawn + 2);
  // Reads the kept frame without stepping the engine. Black at the centre shows that the disc's
  // old place was cleared as well as its new one painted.
  const FrameImage f = engine->LastFrame();
  EXPECT_TRUE(Near(PixelAt(f, Px({200, 0})), 0, 0, 255));
  EXPECT_EQ(PixelAt(f, Px({0, 0})), test::kBlack);
}

// Only what changed is drawn again, over the kept frame: after every kind of change the frame
// must be the one a whole redraw gives, pixel for pixel.
TEST_P(RedrawTest, RedrawingOnlyTheChangedPartsGivesTheWholeFrame) {
  View& back = AddView(root(), "back", {0, 0}, {1080, 1920});
  AddImage(back, Image::Shape::Gradient, Color::Rgb(40, 60, 160)).SetBottomColor(Color::Rgb(10, 20, 60));
  View& card = AddView(root(), "card", {0, 200}, {800, 900});
  AddImage(card, Image::Shape::RoundedRect, Color::Rgb(255, 255, 255, 150)).SetCornerRadius(60);
  View& board = AddView(card, "board", {0, -50}, {700, 600});
  board.SetClipChildren(true);
  std::vector<View*> dots;
  for (int i = 0; i < 6; ++i) {
    View& d = AddView(board, "dot" + std::to_string(i), {-250.0f + 100.0f * static_cast<float>(i), 0}, {90, 90});
    AddImage(d, i % 2 ? Image::Shape::Disc : Image::Shape::Ring, Color::Rgb(200, 40 * i, 90));
    dots.push_back(&d);
  }
  View& icon = AddView(root(), "icon", {-400, 860}, {120, 120});
  AddImage(icon, Image::Shape::RoundedRect, kGreen).SetCornerRadius(30);
  View& clockView = AddView(root(), "clock", {300, 860}, {300, 100});
  Label& clock = clockView.AddComponent<Label>();
  clock.SetText("00:01");
  clock.SetFontSize(60);
  View& popup = AddView(root(), "popup", {0, -600}, {600, 300});
  AddImage(popup, Image::Shape::RoundedRect, Color::Rgb(250, 248, 244)).SetCornerRadius(40);
  View& titleView = AddView(popup, "title", {0, 50}, {500, 100});
  Label& title = titleView.AddComponent<Label>();
  title.SetText("Settings");
  title.SetFontSize(50);
  title.SetColor(Color::Rgb(30, 40, 90));
  View& knob = AddView(popup, "knob", {290, -60}, {60, 60});  // on the card's right edge
  AddImage(knob, Image::Shape::Disc, kGreen);
  popup.SetActive(false);
  Draw();

  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"the clock's text", [&] { clock.SetText("00:02"); }},
      {"a turned icon",
       [&] {
         icon.SetLocalEuler({0, 0, 33});
       }},
      {"a link bar stretching as it turns",
       [&] {
         icon.SetSizeDelta({260, 40});
         icon.SetLocalEuler({0, 0, -21});
       }},
      {"a turned disc",
       [&] {
         dots[1]->SetLocalEuler({0, 0, 20});
       }},
      {"a turned disc turning on",
       [&] {
         dots[1]->SetLocalEuler({0, 0, 47});
       }},
      {"a dot falling across the board's edge",
       [&] {
         dots[2]->SetAnchoredPosition({-50, 290});
       }},
      {"a dot leaving the board",
       [&] {
         dots[3]->SetAnchoredPosition({50, 500});
       }},
      {"a dot changing colour", [&] { dots[4]->GetComponent<Image>()->SetColor(kBlue); }},
      {"a dot growing over its neighbour",
       [&] {
         dots[5]->SetLocalScale({1.6f, 1.6f, 1});
       }},
      {"the neighbour drawn over it", [&] { dots[4]->SetAsLastSibling(); }},
      {"the icon fading", [&] { icon.SetAlpha(0.4f); }},
      {"the clock widening from its left edge",
       [&] {
         clockView.SetPivot({0, 0.5f});
         clockView.SetSizeDelta({360, 100});
       }},
      {"the board's anchors stretching it",
       [&] {
         board.SetAnchors({0.1f, 0.1f}, {0.9f, 0.6f});
       }},
      {"a pop-up shown", [&] { popup.SetActive(true); }},
      {"the pop-up put under the card", [&] { popup.SetSiblingIndex(1); }},
      {"a title on an opaque card in another script", [&] { title.SetText("설정"); }},
      {"a knob sliding along the card's edge",
       [&] {
         knob.SetAnchoredPosition({290, -20});
       }},
      {"a pop-up hidden", [&] { popup.SetActive(false); }},
      {"the card moving",
       [&] {
         card.SetAnchoredPosition({7, 180});
       }},
  };
  for (const auto& [what, change] : changes) {
    change();
    engine->Frame();
    const FrameImage partial = engine->LastFrame();
    ASSERT_FALSE(partial.pixels().empty()) << "the frame could not be read after " << what;
    engine->renderer().DrawAll(engine->scene());
    const FrameImage whole = engine->LastFrame();
    EXPECT_TRUE(partial.pixels() == whole.pixels()) << "after " << what;
  }
}

// While dots change over a board that stays, the board and all under it come from the kept
// backdrop: each such frame, and one in which the backdrop itself changes, must be the one a
// whole redraw from nothing gives.
TEST_P(RedrawTest, FramesOverAKeptBackdropMatchWholeRedraws) {
  AddBackground();
  // A board of cells, each too small to be kept composed on its own: they settle into the backdrop.
  std::vector<Image*> cells;
  for (int i = 0; i < 16; ++i) {
    View& c = AddView(root(), "cell" + std::to_string(i),
                      {-330.0f + 220.0f * static_cast<float>(i % 4), 330.0f - 220.0f * static_cast<float>(i / 4)},
                      {200, 200});
    cells.push_back(&AddImage(c, Image::Shape::RoundedRect, Color::Rgb(255, 255, 255, 60)));
    cells.back()->SetCornerRadius(30);
  }
  std::vector<Image*> dots;
  for (int i = 0; i < 8; ++i) {
    View& d = AddView(root(), "dot" + std::to_string(i),
                      {-350.0f + 100.0f * static_cast<float>(i), 420.0f - 60.0f * static_cast<float>(i)}, {90, 90});
    dots.push_back(&AddImage(d, Image::Shape::Disc, Color::Rgb(200, 30 * i, 90)));
  }
  View& scoreView = AddView(root(), "score", {0, 700}, {400, 120});
  Label& score = scoreView.AddComponent<Label>();
  score.SetText("128");
  score.SetFontSize(90);
  Draw();

  auto check = [&](const std::string& what) {
    const FrameImage partial = engine->LastFrame();
    engine->renderer().DrawAll(engine->scene());
    EXPECT_TRUE(partial.pixels() == engine->LastFrame().pixels()) << what;
  };
  for (int frame = 0; frame < 3 * BackdropLayer::kSettleFrames; ++frame) {
    for (size_t i = 0; i < dots.size(); ++i)
      dots[i]->SetColor(Color::Rgb(200, static_cast<int>(30 * i), frame % 2 ? 90 : 200, frame % 3 ? 255 : 180));
    engine->Frame();
    check("frame " + std::to_string(frame) + " of changing dots");
  }
  EXPECT_GT(engine->renderer().BackdropCount(), 0u) << "the board never settled into the backdrop";
  cells[5]->SetColor(Color::Rgb(255, 240, 200, 90));
  engine->Frame();
  check("a cell of the backdrop changing");
  EXPECT_EQ(engine->renderer().BackdropCount(), 0u);
  score.SetText("256");
  dots[3]->SetColor(kGreen);
  engine->Frame();
  check("the score and a dot after the backdrop was dropped");
}

// The backdrop shares the layers' budget: over a board kept composed, it waits, and frames drawn
// over the board's layer are still the ones drawn from nothing.
TEST_P(RedrawTest, TheBackdropWaitsWhileALargeShapeIsKeptComposed) {
  AddBackground();
  const CardBoard cb = AddCardWithBoard();
  std::vector<Image*> dots;
  for (int i = 0; i < 8; ++i) {
    View& d = AddView(cb.board, "dot" + std::to_string(i),
                      {-350.0f + 100.0f * static_cast<float>(i), 420.0f - 60.0f * static_cast<float>(i)}, {90, 90});
    dots.push_back(&AddImage(d, Image::Shape::Disc, Color::Rgb(200, 30 * i, 90)));
  }
  Draw();
  Renderer& renderer = engine->renderer();
  for (int frame = 0; frame < 3 * BackdropLayer::kSettleFrames; ++frame) {
    for (size_t i = 0; i < dots.size(); ++i)
      dots[i]->SetColor(Color::Rgb(200, static_cast<int>(30 * i), frame % 2 ? 90 : 200));
    engine->Frame();
  }
  EXPECT_EQ(renderer.BackdropCount(), 0u);
  // The card with the board; the gradient's opaque bands are filled as fast as a layer is copied.
  EXPECT_EQ(renderer.CompositeCount(), 1u);
  const FrameImage partial = engine->LastFrame();
  renderer.DrawAll(engine->scene());
  EXPECT_TRUE(partial.pixels() == engine->LastFrame().pixels());
}

// Large shapes that stay are kept composed with all under them (the background, a board and its
// shadow, a dimmer): frames drawn over those layers must be the ones drawn from nothing, while
// shapes come, go, move and change.
TEST_P(RedrawTest, ShapesKeptComposedGiveTheFrameDrawnFromNothing) {
  AddBackground();
  View& shadow = AddView(root(), "shadow", {0, -14}, {900, 1000});
  AddImage(shadow, Image::Shape::RoundedRect, Color::Rgb(0, 0, 30, 70)).SetCornerRadius(50);
  const CardBoard cb = AddCardWithBoard();
  View& card = cb.card;
  Image& cardImage = cb.cardImage;
  std::vector<Image*> dots;
  for (int i = 0; i < 8; ++i) {
    // The first and the last cross the board's edges.
    View& d = AddView(cb.board, "dot" + std::to_string(i),
                      {-390.0f + 110.0f * static_cast<float>(i), 440.0f - 120.0f * static_cast<float>(i)}, {90, 90});
    dots.push_back(&AddImage(d, i % 2 ? Image::Shape::Disc : Image::Shape::Ring, Color::Rgb(200, 30 * i, 90)));
  }
  View& dim = AddView(root(), "dim", {0, 0}, {1080, 1920});
  AddImage(dim, Image::Shape::Rect, Color::Rgb(0, 0, 0, 110));
  dim.SetActive(false);
  View& popup = AddView(root(), "popup", {0, -300}, {700, 500});
  AddImage(popup, Image::Shape::RoundedRect, Color::Rgb(250, 248, 244, 230)).SetCornerRadius(40);
  View& titleView = AddView(popup, "title", {0, 100}, {600, 100});
  Label& title = titleView.AddComponent<Label>();
  title.SetText("Paused");
  title.SetFontSize(60);
  title.SetColor(Color::Rgb(30, 40, 90));
  popup.SetActive(false);
  Draw();

  // Two colours by turns: kept as copies of their own, as a frame drawn from nothing draws them.
  int frame = 0;
  auto dotsChange = [&] {
    ++frame;
    for (size_t i = 0; i < dots.size(); ++i)
      dots[i]->SetColor(Color::Rgb(200, static_cast<int>(30 * i), frame % 2 ? 90 : 200, frame % 2 ? 255 : 170));
    engine->Frame();
  };
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"dots changing colour", [] {}},
      {"the dimmer shown", [&] { dim.SetActive(true); }},
      {"a pop-up over the dimmer", [&] { popup.SetActive(true); }},
      {"the pop-up's title", [&] { title.SetText("일시 정지"); }},
      {"the pop-up and the dimmer hidden",
       [&] {
         popup.SetActive(false);
         dim.SetActive(false);
       }},
      {"the card's colour", [&] { cardImage.SetColor(Color::Rgb(255, 240, 200, 90)); }},
      {"the card and its shadow moving",
       [&] {
         card.SetAnchoredPosition({9, 30});
         shadow.SetAnchoredPosition({9, 16});
       }},
  };
  Renderer& renderer = engine->renderer();
  const int width = renderer.target().width();
  const int height = renderer.target().height();
  for (const auto& [what, change] : changes) {
    change();
    engine->Frame();
    // Frames more over what stays: its layers are made, then drawn from.
    dotsChange();
    dotsChange();
    dotsChange();
    EXPECT_GT(renderer.CompositeCount(), 0u) << "nothing kept composed after " << what;
    const FrameImage partial = engine->LastFrame();
    // A new output size drops every layer and cache of the frame: drawn again, all is drawn.
    renderer.Resize(width / 2, height / 2);
    renderer.Resize(width, height);
    renderer.DrawAll(engine->scene());
    EXPECT_EQ(renderer.CompositeCount(), 0u);
    EXPECT_TRUE(partial.pixels() == engine->LastFrame().pixels()) << "after " << what;
  }
}

// A board's frame and the board drawn right over it, a rim apart: one layer holds both, and
// what is drawn from it is what a frame drawn from nothing shows, rim included.
TEST_P(RedrawTest, AShapeOverOneItNearlyCoversSharesItsLayer) {
  AddBackground();
  View& rim = AddView(root(), "rim", {0, 0}, {920, 1100});
  Image& rimImage = AddImage(rim, Image::Shape::RoundedRect, Color::Rgb(90, 60, 40));
  rimImage.SetCornerRadius(40);
  View& panel = AddView(root(), "panel", {0, 4}, {900, 1080});
  AddImage(panel, Image::Shape::RoundedRect, Color::Rgb(240, 230, 210, 200)).SetCornerRadius(30);
  std::vector<Image*> dots;
  for (int i = 0; i < 6; ++i) {
    // The first and the last reach over the rim.
    View& d = AddView(root(), "dot" + std::to_string(i), {-455.0f + 182.0f * static_cast<float>(i), 530.0f}, {90, 90});
    dots.push_back(&AddImage(d, Image::Shape::Disc, Color::Rgb(200, 40 * i, 90)));
  }
  Draw();
  Renderer& renderer = engine->renderer();
  int frame = 0;
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"dots changing colour", [] {}},
      {"the rim's colour", [&] { rimImage.SetColor(Color::Rgb(20, 120, 60)); }},
  };
  for (const auto& [what, change] : changes) {
    change();
    for (int f = 0; f < 3; ++f) {
      ++frame;
      for (Image* dot : dots) dot->SetColor(Color::Rgb(200, 30, frame % 2 ? 90 : 200));
      engine->Frame();
    }
    // The gradient background's opaque bands are filled as fast as a layer would be copied.
    EXPECT_EQ(renderer.CompositeCount(), 1u) << "the rim with the panel, after " << what;
    const FrameImage partial = engine->LastFrame();
    renderer.DrawAll(engine->scene());
    EXPECT_TRUE(partial.pixels() == engine->LastFrame().pixels()) << "after " << what;
  }
}

TEST_F(RendererTest, AlphaMultipliesDownTheTreeAndClippingKeepsChildrenInside) {
  View& panel = AddView(root(), "panel", {0, 0}, {400, 400});
  // The panel has no image of its own; its 0.5 reaches the child, whose own alpha is 128 / 255.
  // Together they give 0.251, and 0.251 * 255 is 64.
  panel.SetAlpha(0.5f);
  View& inner = AddView(panel, "inner", {0, 0}, {200, 200});
  AddImage(inner, Image::Shape::Rect, Color::Rgb(255, 255, 255, 128));
  View& viewport = AddView(root(), "viewport", {0, 600}, {200, 200});
  viewport.SetClipChildren(true);
  // From the viewport's centre the content covers 0 to 300 units and the viewport ends at 100,
  // leaving 0 to 50 px visible.
  View& content = AddView(viewport, "content", {150, 0}, {300, 100});  // sticks out to the right
  AddImage(content, Image::Shape::Rect, kRed);

  const FrameImage f = Draw();
  EXPECT_TRUE(Near(PixelAt(f, Px({0, 0})), 64, 64, 64));  // a quarter of white over black
  const Vec2 v = Px({0, 600});
  EXPECT_TRUE(Near(PixelAt(f, v + Vec2{45, 0}), 255, 0, 0));
  EXPECT_EQ(PixelAt(f, v + Vec2{55, 0}), test::kBlack);   // past the viewport's edge
  EXPECT_EQ(PixelAt(f, v + Vec2{-10, 0}), test::kBlack);  // left of the content

  viewport.SetClipChildren(false);
  panel.SetAlpha(0);
  const FrameImage g = Draw();
  // 100 px is 200 units from the centre: outside the viewport, but inside the content now that
  // clipping is off.
  EXPECT_TRUE(Near(PixelAt(g, v + Vec2{100, 0}), 255, 0, 0));
  EXPECT_EQ(PixelAt(g, Px({0, 0})), test::kBlack);
}

TEST_F(RendererTest, PngPicturesAreDrawnAndAMissingOneIsLoggedOnce) {
  View& source = AddView(root(), "source", {0, 0}, {1080, 1920});
  AddImage(source, Image::Shape::Gradient, kRed).SetBottomColor(kBlue);
  const std::filesystem::path dir =
      std::filesystem::path(::testing::TempDir()) / ("qm_pic_" + std::to_string(getpid()));
  // The process number in the name keeps test processes running side by side out of each other's
  // folder.
  std::filesystem::create_directories(dir);
  const std::string file = (dir / "picture.png").string();
  std::string error;
  ASSERT_TRUE(Draw().SavePng(file, error)) << error;
  // Takes the full-screen gradient away, so the colours checked next can come from the picture
  // alone.
  source.Destroy();

  // The whole picture shrunk into a 540 x 480 layout rect at the top.
  View& pic = AddView(root(), "pic", {0, 480}, {540, 960});
  Image& img = pic.AddComponent<Image>();
  img.SetPicture(file);
  const FrameImage f = Draw();
  const Vec2 c = Px({0, 480});
  // The picture covers 270 x 480 px, so 236 is 4 px short of its top or bottom, and 140 is 5 px
  // past its side. Shrinking blends neighbouring rows, hence the tolerance of 12.
  EXPECT_TRUE(Near(PixelAt(f, c + Vec2{0, -236}), 255, 0, 0, 12));
  EXPECT_TRUE(Near(PixelAt(f, c + Vec2{0, 236}), 0, 0, 255, 12));
  EXPECT_TRUE(Near(PixelAt(f, c), 128, 0, 128, 12));
  EXPECT_EQ(PixelAt(f, c + Vec2{140, 0}), test::kBlack);
  std::filesystem::remove_all(dir);

  // The ring is shared by the process, so older lines are cleared before counting.
  Log::Clear();
  img.SetPicture(file + ".missing");
  Draw();
  // Nothing in the scene changed, so this forces the second draw; a picture tried afresh in each
  // draw would log its error twice.
  View::Invalidate();
  Draw();
  int errors = 0;
  for (const std::string& line : Log::Recent()) errors += line.find("cannot load picture") != std::string::npos;
  EXPECT_EQ(errors, 1);
}

TEST_F(RendererTest, FontsMeasureTextWhileTheEngineLives) {
  ASSERT_TRUE(TextMetrics::Installed());
  const float wide = TextMetrics::Width("WWWW", 100, true);
  const float narrow = TextMetrics::Width("iiii", 100, true);
  EXPECT_GT(wide, 2 * narrow);
  // Half the size should give half the width; the slack allows for glyph widths that do not scale
  // exactly.
  EXPECT_NEAR(TextMetrics::Width("WWWW", 50, true), wide / 2, wide * 0.05f);
  EXPECT_GT(TextMetrics::Width("最高分", 100, false), 250);
  EXPECT_EQ(Engine::Main(), engine.get());
  // Ends the engine early, to see that it takes its text metrics and its place as Main with it.
  // TearDown then resets an empty pointer, which does nothing.
  engine.reset();
  EXPECT_FALSE(TextMetrics::Installed());
  EXPECT_EQ(Engine::Main(), nullptr);
}

TEST_F(RendererTest, ResizedOffscreenOutputKeepsDrawingAndSavesPng) {
  View& v = AddView(root(), "dot", {0, 0}, {300, 300});
  AddImage(v, Image::Shape::Disc, kGreen);
  Draw();
  // The new size has another shape than 540 x 960, yet the layout's centre must stay at the
  // output's centre, pixel (150, 200).
  engine->Resize(300, 400);
  const FrameImage f = Draw();
  ASSERT_EQ(f.width(), 300);
  ASSERT_EQ(f.height(), 400);
  EXPECT_TRUE(Near(PixelAt(f, {150, 200}), 0, 255, 0));

  const std::filesystem::path dir =
      std::filesystem::path(::testing::TempDir()) / ("qm_png_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string file = (dir / "frame.png").string();
  std::string error;
  ASSERT_TRUE(f.SavePng(file, error)) << error;
  // SDL_image reads the file back, so its format is checked by a separate reader. The surface
  // belongs to the caller and is freed below.
  SDL_Surface* back = IMG_Load(file.c_str());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->w, 300);
  EXPECT_EQ(back->h, 400);
  SDL_FreeSurface(back);
  std::filesystem::remove_all(dir);
  EXPECT_FALSE(FrameImage().SavePng(file, error));
}

// SDL's software renderer once crashed on outputs wider than about 4900 pixels: every size
// the program accepts draws, with views far larger than the output.
TEST_F(RendererTest, OutputsUpToTheLargestAcceptedSizeDrawWhole) {
  View& back = AddView(root(), "back", {0, 0}, {100000, 100000});
  AddImage(back, Image::Shape::Rect, kRed);
  View& v = AddView(root(), "dot", {0, 0}, {300, 300});
  AddImage(v, Image::Shape::Disc, kGreen);
  // The widest, a large square and the tallest output, so that each direction is driven to 8192
  // pixels once.
  for (const auto& [w, h] : {std::pair{8192, 960}, std::pair{5000, 5000}, std::pair{960, 8192}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    engine->Resize(w, h);
    const FrameImage f = Draw();
    ASSERT_EQ(f.width(), w);
    ASSERT_EQ(f.height(), h);
    // Px is asked after the resize, because the mapping from layout to pixels depends on the
    // output's size.
    EXPECT_TRUE(Near(PixelAt(f, Px({0, 0})), 0, 255, 0));
    // The backing view extends far past the output, so red in the very corner shows that drawing
    // reached it.
    EXPECT_TRUE(Near(PixelAt(f, {0, 0}), 255, 0, 0));
  }
}

}  // namespace
}  // namespace qm
