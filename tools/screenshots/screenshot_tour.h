#pragma once

#include <cstdint>
#include <string>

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
  void GameEnd();
  void Language(int index);

  Engine& engine_;
  ReplayRunner& replay_;
  std::string folder_;
  bool ok_ = true;
};

}  // namespace qm
