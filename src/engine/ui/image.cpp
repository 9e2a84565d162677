/*
 * Stores how an image looks and calls View::Invalidate after a change.
 */
#include "engine/ui/image.h"

#include "engine/ui/view.h"

namespace qm {

void Image::SetShape(Shape s) {
  shape_ = s;
  View::Invalidate();
}

void Image::SetColor(Color c) {
  // Setting the same colour again asks for no redraw.
  if (c == color_) return;
  color_ = c;
  View::Invalidate();
}

void Image::SetCornerRadius(float r) {
  cornerRadius_ = r;
  View::Invalidate();
}

void Image::SetRingThickness(float t) {
  ringThickness_ = t;
  View::Invalidate();
}

void Image::SetBottomColor(Color c) {
  bottomColor_ = c;
  View::Invalidate();
}

void Image::SetPicture(std::string path) {
  picture_ = std::move(path);
  // A path also switches the shape, replacing one chosen earlier with SetShape.
  shape_ = Shape::Picture;
  View::Invalidate();
}

}  // namespace qm
