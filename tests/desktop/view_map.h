#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "desktop/x_client.h"
#include "engine/core/math.h"

namespace qm {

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
  // The cells of the model's board where the window shows a dot of any level.
  [[nodiscard]] int DotsSeenIn(const GameWindow& window) const;
  // The window shows the model's colour at a design point (the model's last frame).
  [[nodiscard]] bool SeenIn(const GameWindow& window, Vec2 design) const;
  GameHarness& model() { return *model_; }

 private:
  // How many of the points on a ring inside the disc at `cell` (clear of its number) `match`.
  [[nodiscard]] int RingMatches(const GameWindow& window, const XClient::Pixels& seen, Vec2 cell,
                                const std::function<bool(uint32_t)>& match) const;

  std::unique_ptr<GameHarness> model_;
};

}  // namespace qm
