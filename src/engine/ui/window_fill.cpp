/*
 * Sets the view's size delta to the window's excess over the canvas, at least zero per axis, on
 * enabling and every update.
 */
#include "engine/ui/window_fill.h"

#include <algorithm>

#include "engine/ui/scene.h"
#include "engine/ui/view.h"

namespace qm {

void WindowFill::Fit() {
  const Scene* scene = Scene::Main();
  if (!scene) return;
  const Vec2 margins = scene->WindowLayoutSize() - scene->LayoutSize();
  const Vec2 grow{std::max(0.0f, margins.x), std::max(0.0f, margins.y)};
  view().SetSizeDelta(grow);
}

}  // namespace qm
