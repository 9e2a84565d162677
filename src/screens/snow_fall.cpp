/*
 * Builds the flakes once in Awake and moves them from a routine started in OnEnable. Positions are
 * kept as shares of the area and become units in Place, so the flakes stay spread out when the
 * view changes size. Fall measures the elapsed time, Step advances and wraps the flakes, and Place
 * writes their view positions.
 */
#include "screens/snow_fall.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/clock.h"
#include "engine/ui/image.h"
#include "engine/ui/view.h"

namespace qm {
namespace {

constexpr float kMinSize = 8;
constexpr float kMaxSize = 22;

float Between(std::minstd_rand& random, float lo, float hi) {
  return std::uniform_real_distribution<float>(lo, hi)(random);
}

}  // namespace

void SnowFall::Awake() {
  for (int i = 0; i < kFlakes; ++i) {
    View& v = view().AddChild("Flake" + std::to_string(i));
    v.SetAnchors({0, 0});
    const float size = Between(random_, kMinSize, kMaxSize);
    v.SetSizeDelta({size, size});
    Image& disc = v.AddComponent<Image>();
    disc.SetShape(Image::Shape::Disc);
    // Small flakes are farther away: fainter and slower.
    const float depth = (size - kMinSize) / (kMaxSize - kMinSize);
    // Size 8 gives depth 0 and alpha 0.35, size 15 gives 0.5 and 0.575, and size 22 gives 1 and
    // 0.8.
    disc.SetColor(Color::Rgb(255, 255, 255).WithAlpha(0.35f + 0.45f * depth));
    Flake flake;
    flake.view = &v;
    flake.x = Between(random_, 0, 1);
    flake.y = Between(random_, 0, 1);
    // The smallest flakes fall at 40 to 60 units a second, the largest at 110 to 130.
    flake.speed = 40 + 70 * depth + Between(random_, 0, 20);
    flake.sway = Between(random_, 10, 36);
    // Spread over about a full turn, so the flakes do not swing in step.
    flake.phase = Between(random_, 0, 6.283f);
    Place(flake);
    flakes_.push_back(flake);
  }
}

void SnowFall::OnEnable() { StartRoutine(Fall()); }

Routine SnowFall::Fall() {
  float last = Clock::UnscaledTime();
  for (;;) {
    co_await WaitSeconds(kStepSeconds, true);
    const float now = Clock::UnscaledTime();
    // Uses the measured time, as a wait may last longer than kStepSeconds.
    Step(now - last);
    last = now;
  }
}

void SnowFall::Step(float dt) {
  time_ += dt;
  // Keeps the division below valid while the view has no height.
  const float height = std::max(view().Size().y, 1.0f);
  for (Flake& flake : flakes_) {
    flake.y -= flake.speed * dt / height;
    if (flake.y < 0) {
      // Adding 1 keeps the overshoot, so -0.02 becomes 0.98; the new x brings the flake down in
      // another place.
      flake.y += 1;
      flake.x = Between(random_, 0, 1);
    }
    Place(flake);
  }
}

void SnowFall::Place(Flake& flake) const {
  // A flake leaves below the edge before it comes back above the other.
  const Vec2 area = view().Size() + Vec2{0, 2 * kMaxSize};
  // Share 0 lies 22 units below the lower edge and share 1 lies 22 above the upper one, so even
  // the largest flake wraps out of sight.
  flake.view->SetAnchoredPosition(
      {flake.x * area.x + flake.sway * std::sin(time_ * 0.9f + flake.phase), flake.y * area.y - kMaxSize});
}

}  // namespace qm
