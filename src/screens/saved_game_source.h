#pragma once

#include <cstdint>

#include "engine/ui/component.h"
#include "state/last_game_link.h"

namespace qm {

class ScoreClock;

// What the player record keeps of the game on the game screen: sits on the screen's view, reads
// the score and play time from the screen's clock and the cells from the board. It is the
// record's LastGameLink from its making until it is destroyed.
class SavedGameSource : public Component, public LastGameLink {
 public:
  explicit SavedGameSource(const ScoreClock& clock) : clock_(clock) { Link(this); }

  [[nodiscard]] bool IsGameScreenShown() const override;
  [[nodiscard]] bool HasBoard() const override;
  [[nodiscard]] int64_t TargetScore() const override;
  [[nodiscard]] float PlayTime() const override;
  [[nodiscard]] int32_t Columns() const override;
  [[nodiscard]] int32_t Rows() const override;
  [[nodiscard]] int32_t LevelAt(int32_t x, int32_t y) const override;

 private:
  const ScoreClock& clock_;
};

}  // namespace qm
