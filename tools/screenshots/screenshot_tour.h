#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qm {

class Engine;
class ReplayRunner;

// Walks the real game offscreen through every panel and writes a PNG of each: in English every
// panel (and the menu in every theme), and in each other language the game screen and the
// settings. The player goes there through the buttons, as a replay would; only the end of a
// game is called for directly, as the board would call it.
class ScreenshotTour {
 public:
  ScreenshotTour(Engine& engine, ReplayRunner& replay, std::string folder);

  // False when a picture could not be written or a button was not there (both logged).
  bool Run();

 private:
  void Frames(int64_t n);
  void Seconds(double seconds);
  void Press(const std::string& path);
  // The house-ad overlay of `part` ("Interstitial", "Consent", ...) closed when it is up.
  void Dismiss(const std::string& part, const char* closePath);
  void Shot(const std::string& name);

  void English();
  void Themes();
  // The end of a game: the revive offer, then (without `suffix`) the result and the rating.
  void GameEnd(const std::string& suffix);
  void Language(int index);
  // From the menu: the four tutorial steps with the hand pressing, then a merge in flight; back
  // on the menu at the end. `suffix` ends every picture's name ("", "-zh-Hans").
  void Tutorial(const std::string& suffix);
  // From the menu: the card form of the first product, closed again.
  void CardForm(const std::string& suffix);
  void Drag(const std::vector<std::array<int32_t, 2>>& cells);

  Engine& engine_;
  ReplayRunner& replay_;
  std::string folder_;
  bool ok_ = true;
};

}  // namespace qm
