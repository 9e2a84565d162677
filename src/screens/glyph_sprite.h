#pragma once

#include <string>

#include "engine/core/math.h"

namespace qm {

class Image;

// A picture of the screens drawn as a glyph on a shape: the shape's colour and the glyph with
// its colour. Shown by an Image whose view also holds the Label that draws the glyph.
struct GlyphSprite {
  std::string glyph;
  Color glyphColor;
  Color backColor;

  // Paints `image` and the label on its view (when it has one) with this picture.
  void ApplyTo(Image& image) const;
  bool operator==(const GlyphSprite&) const = default;
};

}  // namespace qm
