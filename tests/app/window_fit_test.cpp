#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/game.h"
#include "engine/sdl/frame_image.h"
#include "engine/ui/label.h"
#include "engine/ui/scene.h"
#include "engine/ui/text_metrics.h"
#include "engine/ui/view.h"
#include "screens/flow_world.h"
#include "screens/label_fit.h"
#include "screens/text/language.h"
#include "screens/text/localization.h"
#include "state/game_user.h"

namespace qm {
namespace {

struct PixelRect {
  float x0, y0, x1, y1;
  bool Inside(float w, float h) const { return x0 >= -0.5f && y0 >= -0.5f && x1 <= w + 0.5f && y1 <= h + 0.5f; }
  bool Overlaps(const PixelRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// Where the 1080 x 1920 canvas lands in a window: the smaller ratio, centred.
struct Fit {
  float scale, left, top;
  Fit(float w, float h)
      : scale(std::min(w / 1080, h / 1920)), left((w - 1080 * scale) / 2), top((h - 1920 * scale) / 2) {}
  // A point of the canvas (origin at its centre, y up) in window pixels.
  Vec2 Px(Vec2 p) const { return {left + (p.x + 540) * scale, top + (960 - p.y) * scale}; }
};

PixelRect OnScreen(const View& v, const Fit& fit) {
  const Affine m = v.ToRoot();
  const Vec2 a = fit.Px(m.Apply(v.RectMin()));
  const Vec2 b = fit.Px(m.Apply(v.RectMax()));
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

struct Window {
  int width, height;
};

std::string Name(const Window& w) { return std::to_string(w.width) + "x" + std::to_string(w.height); }

test::FlowWorld::Options In(const Window& window) {
  test::FlowWorld::Options o;
  o.width = window.width;
  o.height = window.height;
  return o;
}

// Every window shape, portrait or landscape, shows the same board with the score above it, the
// three tips under it and the banner at the bottom: each inside the window, none over another.
TEST(WindowFitTest, EveryWindowShapeShowsTheWholeGameScreen) {
  const Window windows[] = {{320, 480},   {540, 700}, {540, 960},   {1080, 1920}, {1280, 720},
                            {1920, 1080}, {480, 320}, {3840, 2160}, {2160, 3840}};
  const std::string banner = std::string(SceneRegistry::kKeptName) + "/Ads/Banner";
  for (const Window& window : windows) {
    test::FlowWorld w(In(window));
    ASSERT_TRUE(w.StartGame()) << Name(window);
    w.h.StepFrames(30);  // the board's intro is over
    EXPECT_EQ(w.game().cellSizeX, 7) << Name(window);
    EXPECT_EQ(w.game().cellSizeY, 7) << Name(window);
    ASSERT_TRUE(w.Shown(banner)) << Name(window);
    const Fit fit(static_cast<float>(window.width), static_cast<float>(window.height));
    const std::vector<std::string> parts = {"Board",
                                            "GamePanel/Top/Score",
                                            "GamePanel/Bottom/Light/Button",
                                            "GamePanel/Bottom/Remove/Button",
                                            "GamePanel/Bottom/Undo/Button",
                                            "GamePanel/Top/Pause",
                                            banner};
    std::vector<PixelRect> rects;
    for (const std::string& path : parts) {
      const View* v = w.root().Find(path);
      ASSERT_TRUE(v && v->ActiveInHierarchy()) << path << " in " << Name(window);
      rects.push_back(OnScreen(*v, fit));
      EXPECT_TRUE(rects.back().Inside(static_cast<float>(window.width), static_cast<float>(window.height)))
          << path << " in " << Name(window);
    }
    for (size_t i = 0; i < rects.size(); ++i)
      for (size_t j = i + 1; j < rects.size(); ++j)
        EXPECT_FALSE(rects[i].Overlaps(rects[j])) << parts[i] << " and " << parts[j] << " in " << Name(window);
  }
}

// The banner's button holds its words in every language, in a tall and a wide window: the
// label's text is inside the button, the button inside the banner and clear of its message.
TEST(WindowFitTest, TheBannerButtonHoldsItsWordsInEveryLanguage) {
  const Window windows[] = {{540, 960}, {1280, 720}, {320, 480}};
  const std::string card = std::string(SceneRegistry::kKeptName) + "/Ads/Banner/Card/";
  for (const Window& window : windows) {
    test::FlowWorld w(In(window));
    ASSERT_TRUE(w.StartGame()) << Name(window);
    const Fit fit(static_cast<float>(window.width), static_cast<float>(window.height));
    for (int i = 0; i < kLanguageCount; ++i) {
      const std::string where = std::string(kLanguageCodes[static_cast<size_t>(i)]) + " in " + Name(window);
      Localization::SetLanguage(static_cast<Language>(i));
      w.h.StepFrames(2);
      const View* action = w.root().Find(card + "Action");
      const View* message = w.root().Find(card + "Text");
      ASSERT_TRUE(action && message && action->ActiveInHierarchy()) << where;
      const Label& label = *action->Find("Label")->GetComponent<Label>();
      const PixelRect button = OnScreen(*action, fit);
      const PixelRect strip = OnScreen(*w.root().Find(card.substr(0, card.size() - 1)), fit);
      const float room = button.x1 - button.x0 - 2 * (button.y1 - button.y0) * 0.25f;
      if (label.wrap) {
        // Too long for one line: two lines inside the button, at no less than the floor.
        EXPECT_LE(LabelFit::Lines(label.text(), label.fontSize(), label.bold(), room / fit.scale), 2)
            << label.text() << ", " << where;
        EXPECT_LE(2 * label.fontSize() * LabelFit::kLineHeight * fit.scale, button.y1 - button.y0) << where;
      } else {
        const float words = TextMetrics::Width(label.text(), label.fontSize(), label.bold()) * fit.scale;
        EXPECT_LE(words, room) << label.text() << ", " << where;
      }
      EXPECT_TRUE(button.x0 >= strip.x0 && button.x1 <= strip.x1) << where;
      EXPECT_FALSE(OnScreen(*message, fit).Overlaps(button)) << where;
    }
  }
  Localization::SetLanguage(Language::English);
}

// In a landscape window the tutorial's first two dots are on the board and a drag of the
// pointer across them, in window pixels of the fitted canvas, finishes the step.
TEST(WindowFitTest, TheTutorialsFirstStepIsFinishedInALandscapeWindow) {
  test::FlowWorld::Options o = In({1280, 720});
  o.guideStep = 0;
  test::FlowWorld w(o);
  ASSERT_TRUE(w.h.Press("MenuPanel/Start"));
  ASSERT_TRUE(w.StepUntil([&] { return w.Shown("GamePanel") && Game::main && Game::main->guideDot.size() == 2; }, 120));
  w.h.StepFrames(30);
  Game& g = w.game();
  ASSERT_TRUE(g.isGuide);
  const Fit fit(1280, 720);
  const auto px = [&](size_t i) { return fit.Px(g.view().ToRoot().Apply(g.CellPosition(g.guideDot[i]->mPos))); };
  const Vec2 from = px(0);
  const Vec2 to = px(1);
  w.h.PointerDown(from);
  w.h.StepFrames(3);
  w.h.PointerMove((from + to) / 2);
  w.h.StepFrames(3);
  w.h.PointerMove(to);
  w.h.StepFrames(3);
  w.h.PointerUp(to);
  w.h.StepFrames(3);
  EXPECT_EQ(GameUser::instance->guideStep, 1);
}

// The background fills the margins beside the canvas, with the colour it has at the canvas's
// edge; a press there reaches nothing of the canvas; the menu's start button, found where the
// fit puts it, starts the game.
TEST(WindowFitTest, ThePointerFollowsTheFittedCanvas) {
  test::FlowWorld w(In({1920, 1080}));
  const Fit fit(1920, 1080);
  const FrameImage frame = w.h.engine().LastFrame();
  const FrameImage::Rgba margin = frame.Pixel(static_cast<int>(fit.left / 2), 540);
  const FrameImage::Rgba edge = frame.Pixel(static_cast<int>(fit.left) + 2, 540);
  EXPECT_EQ(margin, edge);
  EXPECT_GT(margin.r + margin.g + margin.b, 60) << "not the black of an empty window";
  const View& start = *w.root().Find("MenuPanel/Start");
  const Vec2 centre = fit.Px(start.ToRoot().Apply((start.RectMin() + start.RectMax()) / 2));
  EXPECT_EQ(w.h.scene().HitTest({fit.left / 2, centre.y}), nullptr) << "the margin";
  w.h.PointerDown(centre);
  w.h.PointerUp(centre);
  ASSERT_TRUE(w.StepUntil([&] { return w.Shown("GamePanel"); }, 120));
}

}  // namespace
}  // namespace qm
