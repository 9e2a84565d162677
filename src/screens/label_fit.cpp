/*
 * Shrinks a label's font until its measured text width fits the view, first in proportion and then
 * in small corrections.
 */
#include "screens/label_fit.h"

#include <algorithm>

#include "engine/ui/label.h"
#include "engine/ui/text_metrics.h"
#include "engine/ui/view.h"

namespace qm {

void LabelFit::Awake() { label_ = view().GetComponent<Label>(); }

void LabelFit::OnEnable() {
  if (label_) Fit();
}

void LabelFit::Update() {
  // Only a changed text triggers a new fit, not a resized view.
  if (label_ && label_->text() != fitted_) Fit();
}

void LabelFit::Fit() {
  fitted_ = label_->text();
  const float room = view().Size().x;
  const float width = TextMetrics::Width(fitted_, fontSize, label_->bold());
  float size = fontSize;
  const float least = fontSize * kMinShare;
  if (width > room && width > 0) {
    // With fontSize 40, width 250 and room 200 this gives 32; the floor is 18.
    size = std::max(fontSize * room / width, least);
    // Glyphs do not scale exactly with the size: shrink on until the text really fits.
    for (int i = 0; i < 4 && size > least; ++i) {
      const float now = TextMetrics::Width(fitted_, size, label_->bold());
      if (now <= room) break;
      size = std::max(size * room / now * 0.995f, least);
    }
  }
  label_->SetFontSize(size);
}

}  // namespace qm
