/*
 * Paints a glyph picture: the image takes the shape's colour, its label the glyph and glyph
 * colour.
 */
#include "screens/glyph_sprite.h"

#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/view.h"

namespace qm {

void GlyphSprite::ApplyTo(Image& image) const {
  image.SetColor(backColor);
  if (Label* label = image.view().GetComponent<Label>()) {
    label->SetText(glyph);
    label->SetColor(glyphColor);
  }
}

}  // namespace qm
