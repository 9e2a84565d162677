#pragma once

#include <string>

#include "engine/ui/component.h"

namespace qm {

class Label;

// Keeps the Label of its view (added before this component) inside the view's rect whenever
// the text changes (another language): a text too wide for one line first wraps onto as many
// lines as the rect is tall enough for, and only a text that still does not fit gets smaller,
// never below kMinShare of `fontSize` and never past it.
class LabelFit : public Component {
 public:
  explicit LabelFit(float maxFontSize) : fontSize(maxFontSize) {}

  // The size the label has when its text fits.
  float fontSize;
  // No text gets smaller than this share of fontSize.
  static constexpr float kMinShare = 0.7f;
  // Height of one line, as a share of the font size.
  static constexpr float kLineHeight = 1.2f;
  // Share of the width a wrapped line is measured against.
  static constexpr float kWrapShare = 0.92f;

  // Lines `text` takes when wrapped at spaces to `width` at `size`; 0 when a word alone is
  // wider than `width`.
  static int Lines(const std::string& text, float size, bool bold, float width);

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void Fit();
  // 0 when the text does not fit at `size`, else the lines it takes.
  [[nodiscard]] int LinesAt(float size) const;

  Label* label_ = nullptr;
  std::string fitted_;
};

}  // namespace qm
