#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/replay/replay_action.h"

namespace qm {

class Game;
class GameHarness;

// Plays the board as a player would, through the real touch path of a harness: window-pixel
// pointer events on the cells' centres, one cell every 3 frames. It drags the longest legal
// chain it finds, uses the tips, undo and revive when its plan says so, and keeps what the
// score must be (the sum of its merges less what undo took back). Whatever the board breaks of
// what must hold while it rests is collected in problems().
class BoardBot {
 public:
  using Cells = std::vector<ReplayAction::Cell>;

  // When to use what, in turns of one game; 0: never. The tips wait for the tutorial to end,
  // and remove and undo are used only while the stock holds one.
  struct Plan {
    int lightEvery = 0;
    // A turn that removes a dot makes no merge.
    int removeEvery = 0;
    // Right after the turn's merge or removal.
    int undoEvery = 0;
    // Revives taken when the game ends before it is let go.
    int revives = 0;
    // Between these the bot drags as soon as the board takes touches, while new dots still
    // fall; on these turns it waits until every dot rests and checks the board at rest.
    int restEvery = 5;
    // A game still going after this many turns is left unfinished.
    int maxTurns = 3000;
    // Game time per frame, as a multiple of the frame: above 1 the falls and input locks take
    // fewer frames. Every rule runs on game time except the tap length, which the bot's
    // one-frame taps never come near.
    float timeScale = 1;
  };

  struct GameReport {
    int turns = 0;
    int merges = 0;
    int lights = 0;
    int removals = 0;
    int undos = 0;
    int revives = 0;
    bool finished = false;
    int64_t score = 0;
  };

  // The harness's game must be built; its first game is left to come to rest here.
  explicit BoardBot(GameHarness& harness);

  Game& game() const;

  // The longest legal chain of dots resting in their cells (ties: the larger sum), from a
  // search bounded per start cell; empty when there is none.
  Cells FindChain() const;
  // Frames until the board takes touches (no input lock, no game end or tutorial step due) or
  // the game has ended; dots may still be falling. False (a problem) after 10 s.
  bool Ready();
  // Frames until, beyond Ready, every dot rests in its cell and nothing else is shown.
  bool Settle();
  // Drags FindChain() once the board is ready, waiting for falling dots while no chain rests;
  // false when the board has no chain at all, or (a problem) the chain did not merge.
  bool Merge();
  // The light tip, as the light button starts it; false when not in play.
  bool Light();
  // The remove tip and a tap on a dot; false when no remove tip is in stock.
  bool Remove();
  // Undo of the last merge or removal; false when there is nothing to undo or no undo tip.
  bool Undo();
  // Stands in for the revive offer: takes the game-over card away and revives the board.
  bool Revive();
  // Plays the running game to its end, or to maxTurns.
  GameReport PlayGame(const Plan& plan);
  // Presses the game-over card: the next game starts. False when there is no card to press.
  bool NewGame();

  // The score the bot's own moves make since the game began.
  int64_t ExpectedScore() const { return expectedScore_; }
  // Checks what must hold whenever the board takes touches: every dot of the grid shown once,
  // knowing its cell and heading there, with a level of 0 or more; out of the tutorial no cell
  // empty; no chain left. While the board rests, also every dot in its place and nothing else
  // shown. Adds what fails to problems().
  void CheckBoard();
  // The game screen's score against ExpectedScore().
  void CheckScore();
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  std::vector<int32_t> Levels() const;
  // Frames until the game screen has finished with the end of the game; false (a problem) when
  // it does not within the time that takes.
  bool GameOverShown();
  bool TakesTouches() const;
  bool Resting() const;
  bool StepUntil(bool (BoardBot::*done)() const, const char* what);
  void Problem(const std::string& what);

  GameHarness& harness_;
  int64_t expectedScore_ = 0;
  // The levels before the last merge or removal, and what that merge scored.
  std::vector<int32_t> beforeLast_;
  int64_t lastScored_ = 0;
  int turn_ = 0;
  std::vector<std::string> problems_;
};

}  // namespace qm
