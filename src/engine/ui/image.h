#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/ui/component.h"

namespace qm {

// A picture filling its view's rect. Our pictures are drawn shapes (smooth, anti-aliased) or a
// PNG file; a colour tints them and a vertical gradient may replace the flat colour.
class Image : public Component {
 public:
  enum class Shape { Rect, RoundedRect, Disc, Ring, Gradient, Picture };

  [[nodiscard]] Shape shape() const { return shape_; }
  void SetShape(Shape s);
  [[nodiscard]] Color color() const { return color_; }
  void SetColor(Color c);
  // Corner radius of a rounded rect, in layout units (clamped to half the short side).
  [[nodiscard]] float cornerRadius() const { return cornerRadius_; }
  void SetCornerRadius(float r);
  // Ring thickness as a fraction of the radius.
  [[nodiscard]] float ringThickness() const { return ringThickness_; }
  void SetRingThickness(float t);
  // Gradient: `color` at the top, `bottomColor` at the bottom.
  [[nodiscard]] Color bottomColor() const { return bottomColor_; }
  void SetBottomColor(Color c);
  [[nodiscard]] const std::string& picture() const { return picture_; }
  void SetPicture(std::string path);

  // Whether the pointer can hit this image (blocks the board below, catches button presses).
  bool raycastTarget = false;

 private:
  Shape shape_ = Shape::Rect;
  Color color_{};
  float cornerRadius_ = 0;
  float ringThickness_ = 0.15f;
  Color bottomColor_{};
  std::string picture_;
};

}  // namespace qm
