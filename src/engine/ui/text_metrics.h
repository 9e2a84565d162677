#pragma once

#include <functional>
#include <string_view>

namespace qm {

// Widths of label text in layout units, for what must sit next to text (a caret, a card fitted
// around a message). The drawing backend installs a measure made from its fonts; without one
// (no display, tests) an estimate from the font size stands in.
class TextMetrics {
 public:
  // Width of one line of `utf8` drawn `fontSize` layout units high.
  using Measure = std::function<float(std::string_view utf8, float fontSize, bool bold)>;

  // An empty measure goes back to the estimate.
  static void Install(Measure measure);
  static bool Installed();
  static float Width(std::string_view utf8, float fontSize, bool bold);
  // About 0.55 em per narrow character and 1 em per wide (CJK, Hangul) one.
  static float Estimate(std::string_view utf8, float fontSize);

 private:
  static Measure& Slot();
};

}  // namespace qm
