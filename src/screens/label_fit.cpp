#include "screens/label_fit.h"

#include <algorithm>
#include <cmath>
#include <string_view>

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

int LabelFit::Lines(const std::string& text, float size, bool bold, float width) {
  const std::string_view all(text);
  int lines = 1;
  float used = 0;
  const float space = TextMetrics::Width(" ", size, bold);
  for (size_t at = 0; at <= all.size();) {
    size_t end = all.find(' ', at);
    if (end == std::string_view::npos) end = all.size();
    const std::string_view word = all.substr(at, end - at);
    at = end + 1;
    if (word.empty()) continue;
    const float w = TextMetrics::Width(word, size, bold);
    if (w > width) return 0;
    if (used > 0 && used + space + w > width) {
      ++lines;
      used = w;
    } else {
      used += (used > 0 ? space : 0) + w;
    }
  }
  return lines;
}

int LabelFit::LinesAt(float size) const {
  const Vec2 room = view().Size();
  if (TextMetrics::Width(fitted_, size, label_->bold()) <= room.x) return 1;
  const auto most = static_cast<int>(std::floor(room.y / (size * kLineHeight)));
  if (most < 2) return 0;
  // The drawn font's line breaks fall a little earlier than the measure's: some room is kept.
  const int lines = Lines(fitted_, size, label_->bold(), room.x * kWrapShare);
  return lines > 0 && lines <= most ? lines : 0;
}

void LabelFit::Fit() {
  fitted_ = label_->text();
  const float least = fontSize * kMinShare;
  float size = fontSize;
  int lines = LinesAt(size);
  // Shrinks in small steps only when wrapping alone cannot make it fit.
  while (lines == 0 && size > least) {
    size = std::max(size * 0.97f, least);
    lines = LinesAt(size);
  }
  // At the floor and still too long: wrapped, when the rect has room for more than one line.
  label_->wrap = lines > 1 || (lines == 0 && view().Size().y >= 2 * size * kLineHeight);
  label_->SetFontSize(size);
}

}  // namespace qm
