#pragma once

#include <string>

#include "engine/ui/component.h"

namespace qm {

class Label;

// Keeps the Label of its view (added before this component) on one line inside the view's
// width: whenever the text changes (another language) the font shrinks as far as the text needs,
// never growing past `fontSize`.
class LabelFit : public Component {
 public:
  explicit LabelFit(float maxFontSize) : fontSize(maxFontSize) {}

  // The size the label has when its text fits.
  float fontSize;
  // No text gets smaller than this share of fontSize.
  static constexpr float kMinShare = 0.45f;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void Fit();

  Label* label_ = nullptr;
  std::string fitted_;
};

}  // namespace qm
