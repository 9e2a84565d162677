#pragma once

#include <cstdint>
#include <vector>

namespace qm {

// The player's persistent record. One record is in use at a time: `instance`, set when a
// record is made and cleared when it goes.
class GameUser {
 public:
  static constexpr int32_t kGuideDone = 4;

  static inline GameUser* instance = nullptr;

  GameUser();
  ~GameUser();
  GameUser(const GameUser&) = delete;
  GameUser& operator=(const GameUser&) = delete;

  // Tutorial step: 0 to 3 while the tutorial runs, 4 when done.
  int32_t guideStep = 0;
  // Levels of the unfinished game's cells, column by column: cell (x, y) at x * rows + y.
  std::vector<int32_t> lastGames;
};

}  // namespace qm
