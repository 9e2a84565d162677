/*
 * Label setters store the value and invalidate the views; text and colour skip that when
 * unchanged, size and weight never do.
 */
#include "engine/ui/label.h"

#include "engine/ui/view.h"

namespace qm {

void Label::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  View::Invalidate();
}

void Label::SetFontSize(float size) {
  fontSize_ = size;
  View::Invalidate();
}

void Label::SetColor(Color c) {
  if (c == color_) return;
  color_ = c;
  View::Invalidate();
}

void Label::SetBold(bool bold) {
  bold_ = bold;
  View::Invalidate();
}

}  // namespace qm
