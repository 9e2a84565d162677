/*
 * Answers questions about the running game from live state at the time of the call. The board is
 * reached through Game::main, tested for null each time: without one the answers are false, 0 or
 * -1.
 */
#include "screens/saved_game_source.h"

#include "board/dot.h"
#include "board/game.h"
#include "engine/ui/view.h"
#include "screens/score_clock.h"

namespace qm {

bool SavedGameSource::IsGameScreenShown() const { return view().ActiveInHierarchy(); }

bool SavedGameSource::HasBoard() const { return Game::main && !Game::main->dots.empty(); }

int64_t SavedGameSource::TargetScore() const { return clock_.Target(); }

float SavedGameSource::PlayTime() const { return clock_.PlayTime(); }

int32_t SavedGameSource::Columns() const { return Game::main ? Game::main->cellSizeX : 0; }

int32_t SavedGameSource::Rows() const { return Game::main ? Game::main->cellSizeY : 0; }

int32_t SavedGameSource::LevelAt(int32_t x, int32_t y) const {
  const Dot* dot = Game::main ? Game::main->DotAt({static_cast<float>(x), static_cast<float>(y)}) : nullptr;
  // -1 covers both a missing board and a cell with no dot.
  return dot ? dot->numberLevel : -1;
}

}  // namespace qm
