#pragma once

#include <cmath>
#include <vector>

#include "app/layout/board_layout.h"
#include "board/dot.h"
#include "board/game.h"
#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/core/scheduler.h"
#include "engine/core/tween_runner.h"
#include "engine/ui/frame_step.h"
#include "engine/ui/scene.h"
#include "engine/ui/view.h"
#include "recording_screen.h"
#include "state/game_user.h"

namespace qm::test {

// The board as the program lays it out, on the real engine parts (scheduler, tweens, view
// tree), stepped by hand with a fixed 1/60 s frame.
class BoardWorld {
 public:
  static constexpr float kFrame = 1.0f / 60;

  // `windowPx`: the window the 1080 x 1920 canvas is fitted into.
  explicit BoardWorld(Vec2 windowPx = {540, 960}) {
    Clock::Reset();
    Random::InitState(20240601u);
    scene.SetScreenSize(static_cast<int>(windowPx.x), static_cast<int>(windowPx.y));
    gameView = &scene.Root().AddChild("Game");
    gameView->Stretch();
    game = &BuildBoard(gameView->AddChild("Board"));
    screen.guideHand = gameView->Find("Board/GuideHand");
    user.guideStep = GameUser::kGuideDone;
  }
  ~BoardWorld() { Clock::Reset(); }
  BoardWorld(const BoardWorld&) = delete;
  BoardWorld& operator=(const BoardWorld&) = delete;

  void Frame() { step.Run(kFrame); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void Seconds(float s) { Frames(static_cast<int>(std::lround(s / kFrame))); }

  // GameInit, then frames until every dot sits in its cell and the input lock is gone.
  void StartSettled() {
    game->GameInit();
    Seconds(2);
  }

  // Every dot view under "Dots" that is shown.
  std::vector<Dot*> ShownDots() const {
    std::vector<Dot*> shown;
    for (const auto& child : game->dotsParent->Children())
      if (child->ActiveInHierarchy()) shown.push_back(child->GetComponent<Dot>());
    return shown;
  }
  int FilledCells() const {
    int n = 0;
    for (const auto& column : game->dots)
      for (const Dot* d : column) n += d ? 1 : 0;
    return n;
  }
  // Gives every cell the level level(x, y).
  template <typename F>
  void SetLevels(F level) {
    for (int x = 0; x < game->cellSizeX; ++x)
      for (int y = 0; y < game->cellSizeY; ++y) game->dots[x][y]->UpdateNumLevel(level(x, y));
  }

  GameUser user;
  // Outlives the scene, whose board calls it.
  RecordingScreen screen;
  FrameStep step;
  Scheduler& scheduler = step.scheduler();
  TweenRunner& tweens = step.tweens();
  Scene& scene = step.scene();
  Game* game = nullptr;
  View* gameView = nullptr;
};

}  // namespace qm::test
