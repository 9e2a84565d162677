#pragma once

#include <string>

namespace qm {

class GameWindow;
class ViewMap;

// A player's way from the first window to a game: the ads question declined, then the menu's
// play button, in the window and in the model alike.
class ToTheGame {
 public:
  // Empty when the menu was reached and its play button pressed; else what was not seen, with a
  // picture of the window.
  static std::string Walk(GameWindow& game, ViewMap& map);
};

}  // namespace qm
