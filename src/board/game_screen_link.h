#pragma once

#include <cstdint>

#include "engine/core/link_slot.h"
#include "engine/core/math.h"

namespace qm {

// What the board needs of the game screen that holds it.
class GameScreenLink : public LinkSlot<GameScreenLink> {
 public:
  virtual ~GameScreenLink() = default;

  // Shows or hides the tutorial hand at a point of the board's space.
  virtual void UpdateGuideHand(bool isShow, Vec2 newPos) = 0;
  // How far the tutorial hand presses down: 0 lifted, 1 pressed onto the dot.
  virtual void PressGuideHand(float press) = 0;
  // A merge of `gain` points at a point of the board's space.
  virtual void ShowMergeGain(Vec2 at, int64_t gain) = 0;
  // The game is over.
  virtual void GameFinish() = 0;
  // (Re)schedules the screen's deferred advertisement hook after `delay` seconds.
  virtual void DelayNgs(float delay) = 0;
  // The tip buttons go back to their normal state.
  virtual void UpdateTipStatus1() = 0;

  // The score the screen counts up to.
  [[nodiscard]] virtual int64_t TargetScore() const = 0;
  virtual void SetTargetScore(int64_t score) = 0;
  // Time without a touch, reset by the board on every touch start.
  [[nodiscard]] virtual float EmptyTouchTime() const = 0;
  virtual void SetEmptyTouchTime(float seconds) = 0;
};

}  // namespace qm
