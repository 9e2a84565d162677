#pragma once

#include "board/game.h"
#include "engine/core/math.h"

namespace qm {

class Dot;
class Line;
class View;

// Screen design of the board.
inline constexpr float kBoardCellHeight = 150;
inline constexpr Vec2 kBoardOffset{20, 20};

// The cells of the board: the canvas has the design size in every window, so this is the board
// of every game.
Game::Grid BoardCells();

// The board on `board`: a frosted rounded card ("Shadow", "Card", both following the size the
// board gives itself) under "Lines" (the chain bars, beneath the dots), "Dots", the key
// cursor's hidden "Cursor/Ring" and the tutorial's hidden "GuideHand", with the Game component and its templates.
// Nothing of it takes presses: the board reads the pointer itself. Returns the board.
Game& BuildBoard(View& board);

// The board's templates: a disc in the level colour with a bold white number, a ripple ring and
// a warning overlay; a thick rounded bar turning about its start.
void BuildDot(View& root, Dot& dot);
void BuildLine(View& root, Line& line);

}  // namespace qm
