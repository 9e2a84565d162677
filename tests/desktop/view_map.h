#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "desktop/x_client.h"
#include "engine/core/math.h"

namespace qm {

class FrameImage;
class GameHarness;
class GameWindow;

// Where things are on the canvas, as design points: x right and y down from the canvas's
// top-left corner, 1080 x 1920 in all. The places come from the program's own scene builders:
// the real scene is built offscreen (a fresh player, on the menu under the ads question), and a
// test moves it along as its journey goes (model().Press("MenuPanel/Start")) when it needs the
// places of a later screen, such as the board's cells.
class ViewMap {
 public:
  ViewMap();
  ~ViewMap();
  ViewMap(const ViewMap&) = delete;
  ViewMap& operator=(const ViewMap&) = delete;

  // The point of the view at `path` from the canvas root at fractions of its rect (0, 0: top
  // left; the default: the centre); throws std::runtime_error when there is none.
  [[nodiscard]] Vec2 Point(const std::string& path, float fx = 0.5f, float fy = 0.5f) const;
  // A board cell's centre; the model's game screen must be up.
  [[nodiscard]] Vec2 Cell(int column, int row) const;
  // The window shows the model board's dots, each in its level's colour where the model has
  // one; one dot may be hidden (the tutorial's hand passes over the board). Only as long as the
  // two boards hold the same dots, as through the tutorial's fixed layouts.
  [[nodiscard]] bool BoardSeenIn(const GameWindow& window) const;
  // The board as the window shows it, by the dots' colours: one array per column, bottom to top
  // as --dump-state writes them, -1 where no level's colour shows (an empty cell, a dot on its
  // way). Levels from 18 on share the colours of those 18 below.
  [[nodiscard]] std::vector<std::vector<int>> LevelsSeenIn(const GameWindow& window) const;
  // The window shows the model's colour at a design point (the model's last frame).
  [[nodiscard]] bool SeenIn(const GameWindow& window, Vec2 design) const;
  // The window shows the model's colours at four points inside the view's rect, a fifth of its
  // size in from each side's middle: a view growing in or sliding in does not match yet. The
  // model keeps the first theme; a journey that changes the theme compares views that do not
  // follow it (cards, buttons, the board).
  [[nodiscard]] bool ViewSeenIn(const GameWindow& window, const std::string& path) const;
  GameHarness& model() { return *model_; }

 private:
  // How many of the points on a ring inside the disc at `cell` (clear of its number) `match`.
  [[nodiscard]] int RingMatches(const GameWindow& window, const XClient::Pixels& seen, Vec2 cell,
                                const std::function<bool(uint32_t)>& match) const;
  // The window's pixel at a design point is the model frame's there.
  [[nodiscard]] bool Matches(const GameWindow& window, const XClient::Pixels& seen, const FrameImage& frame,
                             Vec2 design) const;

  std::unique_ptr<GameHarness> model_;
};

}  // namespace qm
