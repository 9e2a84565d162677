#pragma once

#include <cstdint>

#include "board/game_screen_link.h"
#include "engine/core/math.h"
#include "engine/ui/component.h"

namespace qm {

class Dot;
class Game;
class Line;
class View;

// What the board reports to until the full game screen exists: it keeps the score the board
// hands it and moves the tutorial's guide hand. Sits on the "Game" view.
class GameScene : public Component, public GameScreenLink {
 public:
  View* guideHand = nullptr;
  int64_t targetScore = 0;
  float emptyTouchTime = 0;

  void UpdateGuideHand(bool isShow, Vec2 newPos) override;
  void GameFinish() override;
  void DelayNgs(float delay) override;
  void UpdateTipStatus1() override;
  int64_t TargetScore() const override { return targetScore; }
  void SetTargetScore(int64_t score) override { targetScore = score; }
  float EmptyTouchTime() const override { return emptyTouchTime; }
  void SetEmptyTouchTime(float seconds) override { emptyTouchTime = seconds; }
};

// Screen design of the board.
inline constexpr float kGameCellHeight = 150;
inline constexpr Vec2 kGameBoardOffset{20, 20};

// Builds the game layout under `root` (the canvas root): "Game" (full screen) with its
// gradient "Background", the GameScene component and the board card "Game/Board" (the Game
// component) holding "Lines", "Dots" and "GuideHand". Returns the board, ready for GameInit.
Game& BuildGameScene(View& root);

// The board's templates: a disc in the level colour with a bold white number, a ripple ring and
// a warning overlay; a thick rounded bar turning about its start.
void BuildDotView(View& root, Dot& dot);
void BuildLineView(View& root, Line& line);

}  // namespace qm
