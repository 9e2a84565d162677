#pragma once

#include <string>

namespace qm {

// What an earlier start of the program leaves in a data folder when the player stopped one move
// before the end: a 7 x 7 unfinished game whose dots all differ but for one pair, so the next
// start plays to the end (and its revive offer) within a move or two.
class EndingGame {
 public:
  static constexpr int kColumns = 7;
  static constexpr int kRows = 7;

  static void Store(const std::string& dataDir);
};

}  // namespace qm
