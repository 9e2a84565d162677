#include "app/layout/focus_ring_layout.h"

#include <string>

#include "engine/ui/image.h"
#include "engine/ui/view.h"

namespace qm {
namespace {

// How far outside the control the bars run, and how thick they are.
constexpr float kGap = 18;
constexpr float kBand = 12;
constexpr float kHalo = 22;
// Gold reads on the white cards as on every theme's gradient; the halo edges it.
constexpr Color kBandColor = Color::Rgb(255, 200, 40);
constexpr Color kHaloColor = Color::Rgb(16, 24, 48, 170);

// One side of the frame: `side` 0 top, 1 bottom, 2 left, 3 right.
void AddBar(View& ring, const std::string& name, int side, float thickness, Color color) {
  View& bar = ring.AddChild(name);
  const bool horizontal = side < 2;
  const float out = kGap - kBand / 2;
  const float length = 2 * out + thickness;
  switch (side) {
    case 0:
      bar.SetAnchors({0, 1}, {1, 1});
      bar.SetAnchoredPosition({0, out});
      break;
    case 1:
      bar.SetAnchors({0, 0}, {1, 0});
      bar.SetAnchoredPosition({0, -out});
      break;
    case 2:
      bar.SetAnchors({0, 0}, {0, 1});
      bar.SetAnchoredPosition({-out, 0});
      break;
    default:
      bar.SetAnchors({1, 0}, {1, 1});
      bar.SetAnchoredPosition({out, 0});
      break;
  }
  bar.SetSizeDelta(horizontal ? Vec2{length, thickness} : Vec2{thickness, length});
  Image& image = bar.AddComponent<Image>();
  image.SetShape(Image::Shape::RoundedRect);
  image.SetColor(color);
  image.SetCornerRadius(thickness / 2);
}

}  // namespace

void BuildFocusRing(View& ring) {
  static const char* const kSides[] = {"Top", "Bottom", "Left", "Right"};
  for (int side = 0; side < 4; ++side) AddBar(ring, std::string("Halo") + kSides[side], side, kHalo, kHaloColor);
  for (int side = 0; side < 4; ++side) AddBar(ring, kSides[side], side, kBand, kBandColor);
  ring.SetActive(false);
}

}  // namespace qm
