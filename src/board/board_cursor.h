#pragma once

#include "engine/core/math.h"
#include "engine/ui/component.h"
#include "engine/ui/key_target.h"

namespace qm {

class Game;
class Scene;
class View;

// The board played by keys and gamepads: a ring on one cell that the six directions move to a
// neighbour of the staggered grid. The press starts a chain on the cursor's dot, a move while
// the chain is held drags it there (extending or cutting back by the drag's rules), the press
// again releases it, and the back key lets go of it. All of it reaches the board as the touches
// a finger would make at the cell's centre, so the chain, its sounds and its score are the
// finger's. The ring shows while keys or a gamepad steer and the board takes them; the pointer
// hides it.
class BoardCursor : public Component, public KeyTarget {
 public:
  // Screen design: the ring drawn on the cursor's cell, in the board's space.
  View* ring = nullptr;
  // The cursor's cell (column, row), whole numbers; off the board until the first board is laid
  // out, which puts it in the middle (during the tutorial, on the guide's first dot).
  Vec2 cell{-1, -1};

  // Whether the ring is on the board now.
  [[nodiscard]] bool Shown() const;
  // The nearest of the six neighbour directions (CheckArrow rows) to a unit vector; a tie
  // goes to the upper one.
  static int NearestDirection(Vec2 direction);

  // KeyTarget
  [[nodiscard]] bool TakesKeys() const override;
  void OnMove(Vec2 direction) override;
  void OnPress() override;
  bool OnBack() override;

  // The board's per-frame step runs this after the touch recogniser.
  void InvokeUpdate(float timDelta);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // The board is on top (no pop-up over it) and in play.
  [[nodiscard]] bool OnTop() const;
  void KeepOnBoard();
  void Release();
  void PlaceRing();

  Game* game_ = nullptr;
  Scene* scene_ = nullptr;
  // A press waits for the input lock to run out, as a player waits for the dots to fall.
  bool pressPending_ = false;
  // The chain on the board was started by the cursor.
  bool keyChain_ = false;
};

}  // namespace qm
