#pragma once

#include <string>

namespace qm {

// The shipped files the game cannot go without: the text table, the themes and every sound
// clip. Checked once at start, before any window opens, so a broken install says which file is
// missing instead of showing raw text identifiers in a silent game.
class GameData {
 public:
  // Reads the text table; false with `error` naming the first missing or unreadable file and
  // where it was looked for.
  [[nodiscard]] static bool Load(std::string& error);
};

}  // namespace qm
