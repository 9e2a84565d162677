#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "app/replay/replay_action.h"
#include "support/board_bot.h"

namespace qm {

class GameHarness;

// Plays the program with keys alone or with a gamepad alone, through a harness's real input
// path (the replay runner's key and pad actions), and writes down what it did, with the frames
// it waited, as a replay file the program can play again.
//
// Keys: Tab to move the focus ring, Enter to press, Escape to go back; on the board W/Up and
// S/Down, Q/E and A/D for the six neighbours, Space to start and release a chain. Gamepad: the
// d-pad for the ring and the six neighbours (its sides the upper ones, two arms together the
// lower ones), A to press, B to go back.
class KeyPilot {
 public:
  enum class Device { Keys, Pad };

  KeyPilot(GameHarness& harness, Device device);

  // One action as a replay file writes it; the frames since the last one are written first.
  void Act(const nlohmann::json& action);
  // The ring forward until it is on the control at `path`; false when it never comes there.
  bool FocusOn(const std::string& path);
  // Enter or A.
  void Press();
  // Escape or B.
  void Back();
  // The board cursor one cell in direction k of the neighbour table.
  void Step(int k);
  // The cursor to a cell by the fewest steps.
  void MoveCursorTo(ReplayAction::Cell cell);
  // The cursor along a chain of neighbouring cells: press on the first, step through the rest,
  // press again on the last.
  void PlayChain(const BoardBot::Cells& chain);

  const nlohmann::json& replay() const { return replay_; }

 private:
  GameHarness& harness_;
  Device device_;
  nlohmann::json replay_ = nlohmann::json::array();
  int64_t played_ = 0;
};

}  // namespace qm
