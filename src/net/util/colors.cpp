/*
 * Draws a random palette index, with the range taken from the palette's size.
 */
#include "net/util/colors.h"

#include "engine/core/random.h"

namespace qm {

Color Colors::RandomColor() { return Palette[static_cast<size_t>(Random::Range(0, static_cast<int>(Palette.size())))]; }

}  // namespace qm
