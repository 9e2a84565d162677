#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/ui/component.h"

namespace qm {

// A line (or lines) of UTF-8 text inside its view's rect.
class Label : public Component {
 public:
  enum class Align { Start, Center, End };

  [[nodiscard]] const std::string& text() const { return text_; }
  void SetText(std::string text);
  [[nodiscard]] float fontSize() const { return fontSize_; }  // layout units
  void SetFontSize(float size);
  [[nodiscard]] Color color() const { return color_; }
  void SetColor(Color c);
  [[nodiscard]] bool bold() const { return bold_; }
  void SetBold(bool bold);
  Align hAlign = Align::Center;
  Align vAlign = Align::Center;
  // Text wider than the rect wraps onto more lines.
  bool wrap = false;

 private:
  std::string text_;
  float fontSize_ = 48;
  Color color_{};
  bool bold_ = false;
};

}  // namespace qm
