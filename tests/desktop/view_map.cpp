/*
 * Compares what a game window shows with what a model of the game, built offscreen, shows. Places
 * start in the scene's root space and become design points, which the window then maps to its own
 * pixels. Views are checked at a few points against a screenshot of the model; the board is read
 * by sampling a ring of points in each cell against the level colours. The window is grabbed
 * afresh for each question, while the model stays where the test last moved it.
 */
#include "desktop/view_map.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <stdexcept>

#include "board/dot.h"
#include "board/game.h"
#include "board/level_color.h"
#include "desktop/game_window.h"
#include "engine/sdl/frame_image.h"
#include "engine/ui/scene.h"
#include "support/game_harness.h"

namespace qm {
namespace {

// Root space (origin at the canvas centre, y up) to design points.
constexpr int kRingPoints = 8;

// The y axis turns over between the two: on the 1080 x 1920 canvas the root's (0, 0) is (540,
// 960), and (100, 200) is (640, 760).
Vec2 RootToDesign(Vec2 p) { return {p.x + Scene::kDesignWidth / 2, Scene::kDesignHeight / 2 - p.y}; }
Vec2 DesignToRoot(Vec2 p) { return {p.x - Scene::kDesignWidth / 2, Scene::kDesignHeight / 2 - p.y}; }

// Each channel may be off by 12 of 255: a colour part of 0.5 rounds to 128 and accepts 116 to 140.
bool Near(uint32_t rgb, Color c) {
  const auto channel = [](uint32_t v, float f) { return std::abs(static_cast<int>(v & 0xFFU) - std::lround(f * 255)); };
  return channel(rgb >> 16U, c.r) <= 12 && channel(rgb >> 8U, c.g) <= 12 && channel(rgb, c.b) <= 12;
}

}  // namespace

ViewMap::ViewMap() {
  GameHarness::Options o;
  o.scenes = true;
  model_ = std::make_unique<GameHarness>(o);
  model_->StepSeconds(1);
}

// Defined here because the header only declares GameHarness, and unique_ptr needs the whole type
// to delete it.
ViewMap::~ViewMap() = default;

Vec2 ViewMap::Point(const std::string& path, float fx, float fy) const {
  const View* v = model_->scene().Root().Find(path);
  if (v == nullptr) throw std::runtime_error("no view " + path + " in the scene");
  const Vec2 lo = v->RectMin();
  const Vec2 hi = v->RectMax();
  // Local space has y up: the rect's top is its max.
  return RootToDesign(v->ToRoot().Apply({lo.x + (hi.x - lo.x) * fx, hi.y - (hi.y - lo.y) * fy}));
}

Vec2 ViewMap::Cell(int column, int row) const {
  return RootToDesign(model_->scene().ScreenToRoot(model_->CellCenter(column, row)));
}

int ViewMap::RingMatches(const GameWindow& window, const XClient::Pixels& seen, Vec2 cell,
                         const std::function<bool(uint32_t)>& match) const {
  // The radius follows the distance between two rows: rows 100 design points apart give a ring of
  // 32.
  const float ring = std::abs(Cell(0, 1).y - Cell(0, 0).y) * 0.32f;
  int matching = 0;
  for (int i = 0; i < kRingPoints; ++i) {
    const double angle = 2 * std::numbers::pi * i / kRingPoints;
    const Vec2 at = window.ToWindow(
        cell + Vec2(ring * static_cast<float>(std::cos(angle)), ring * static_cast<float>(std::sin(angle))));
    const int x = static_cast<int>(at.x);
    const int y = static_cast<int>(at.y);
    // Points outside the grabbed picture count as not matching; the range is checked first because
    // At does not check it.
    if (x >= 0 && y >= 0 && x < seen.width && y < seen.height && match(seen.At(x, y))) ++matching;
  }
  return matching;
}

bool ViewMap::BoardSeenIn(const GameWindow& window) const {
  const Game& g = model_->game();
  const std::vector<std::vector<int>> seen = LevelsSeenIn(window);
  const auto colours = static_cast<int32_t>(LevelColor::kColors.size());
  int dots = 0;
  int shown = 0;
  for (size_t c = 0; c < g.dots.size(); ++c) {
    for (size_t r = 0; r < g.dots[c].size(); ++r) {
      if (g.dots[c][r] == nullptr) continue;
      ++dots;
      // The window can only tell colours apart, so the level is brought down to its colour's
      // index: with 18 colours, level 20 is looked for as 2.
      if (seen[c][r] == g.dots[c][r]->numberLevel % colours) ++shown;
    }
  }
  // Without the first test a board with no dots would pass, as 0 >= -1.
  return dots > 0 && shown >= dots - 1;
}

std::vector<std::vector<int>> ViewMap::LevelsSeenIn(const GameWindow& window) const {
  const Game& g = model_->game();
  const XClient::Pixels seen = window.Grab();
  std::vector<std::vector<int>> levels(g.dots.size());
  for (size_t c = 0; c < g.dots.size(); ++c) {
    levels[c].assign(g.dots[c].size(), -1);
    // A failed grab still leaves a full column of -1, so callers can index the result by the
    // model's columns and rows.
    if (seen.rgb.empty()) continue;
    for (size_t r = 0; r < g.dots[c].size(); ++r) {
      for (size_t level = 0; level < LevelColor::kColors.size() && levels[c][r] < 0; ++level) {
        const Color colour = LevelColor::kColors[level];
        // Four of the eight points are enough, and the first level to reach that ends the search
        // for the cell.
        if (RingMatches(window, seen, Cell(static_cast<int>(c), static_cast<int>(r)),
                        [&](uint32_t rgb) { return Near(rgb, colour); }) >= kRingPoints / 2)
          levels[c][r] = static_cast<int>(level);
      }
    }
  }
  return levels;
}

bool ViewMap::SeenIn(const GameWindow& window, Vec2 design) const {
  const XClient::Pixels seen = window.Grab();
  return Matches(window, seen, model_->Screenshot(), design);
}

bool ViewMap::ViewSeenIn(const GameWindow& window, const std::string& path) const {
  // One grab and one model frame serve all four points, so they are judged at the same moment.
  const XClient::Pixels seen = window.Grab();
  const FrameImage frame = model_->Screenshot();
  const std::array<Vec2, 4> fractions = {Vec2(0.2f, 0.5f), Vec2(0.8f, 0.5f), Vec2(0.5f, 0.2f), Vec2(0.5f, 0.8f)};
  return std::all_of(fractions.begin(), fractions.end(),
                     [&](Vec2 f) { return Matches(window, seen, frame, Point(path, f.x, f.y)); });
}

bool ViewMap::Matches(const GameWindow& window, const XClient::Pixels& seen, const FrameImage& frame,
                      Vec2 design) const {
  // The design point is mapped into each picture separately, so the model's frame and the window
  // need not be the same size.
  const Vec2 px = model_->scene().RootToScreen(DesignToRoot(design));
  const FrameImage::Rgba m = frame.Pixel(static_cast<int>(px.x), static_cast<int>(px.y));
  const Vec2 at = window.ToWindow(design);
  const int x = static_cast<int>(at.x);
  const int y = static_cast<int>(at.y);
  return x >= 0 && y >= 0 && x < seen.width && y < seen.height && Near(seen.At(x, y), Color::Rgb(m.r, m.g, m.b));
}

}  // namespace qm
