#pragma once

#include <cstdint>

#include "engine/core/link_slot.h"

namespace qm {

// What the player record reads to save the unfinished game: the game screen's score and play
// time and the board's cells. Implemented beside the screen that holds the board, which links
// itself here while it exists.
class LastGameLink : public LinkSlot<LastGameLink> {
 public:
  virtual ~LastGameLink() = default;

  [[nodiscard]] virtual bool IsGameScreenShown() const = 0;
  // False while there is no board, or before its first game laid out the grid.
  [[nodiscard]] virtual bool HasBoard() const = 0;
  [[nodiscard]] virtual int64_t TargetScore() const = 0;
  // Seconds of play of the current game.
  [[nodiscard]] virtual float PlayTime() const = 0;
  [[nodiscard]] virtual int32_t Columns() const = 0;
  [[nodiscard]] virtual int32_t Rows() const = 0;
  // The level of the dot in cell (x, y); -1 for an empty cell.
  [[nodiscard]] virtual int32_t LevelAt(int32_t x, int32_t y) const = 0;
};

}  // namespace qm
