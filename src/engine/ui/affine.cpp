/*
 * Builds a rotation and inverts a transform, reading (a, b) and (c, d) as the images of the x and
 * y axes.
 */
#include "engine/ui/affine.h"

#include <cmath>

namespace qm {

// Rotate(90) sends (1, 0) to (0, 1).
Affine Affine::Rotate(float degrees) {
  const float r = degrees * 3.14159265358979f / 180.0f;
  const float cs = std::cos(r);
  const float sn = std::sin(r);
  return {cs, sn, -sn, cs, 0, 0};
}

bool Affine::Invert(Affine& out) const {
  const float det = a * d - b * c;
  if (std::fabs(det) < 1e-12f) return false;
  const float inv = 1.0f / det;
  out.a = d * inv;
  out.b = -b * inv;
  out.c = -c * inv;
  out.d = a * inv;
  // The inverse undoes the move too: scale 2 with tx 6 gives a = 0.5 and tx = -3.
  out.tx = -(out.a * tx + out.c * ty);
  out.ty = -(out.b * tx + out.d * ty);
  return true;
}

}  // namespace qm
