/*
 * Stretches a bar from a dot to the next dot or a loose point whenever the board's scaled update
 * list calls it; enabling joins that list, disabling leaves it.
 */
#include "board/line.h"

#include <cmath>

#include "board/game.h"
#include "board/level_color.h"
#include "engine/ui/image.h"
#include "engine/ui/view.h"

namespace qm {

void Line::UpdateNumLevel(int32_t newNumLevel) {
  numberLevel = newNumLevel;
  baseLineImg->SetColor(LevelColor::Of(newNumLevel));
}

void Line::InvokeUpdate(float /*tim*/) {
  if (linkDots.empty()) return;
  if (linkDots.size() > 1) targetPos = linkDots[1]->LocalPosition();
  const Vec2 start = linkDots[0]->LocalPosition();
  view().SetLocalPosition(start);
  const Vec2 d = targetPos - start;
  baseLineTran->SetSize({d.Magnitude(), baseLineTran->Size().y});
  // Radians to degrees: d = (0, 5) gives about 90, pointing straight up.
  baseLineTran->SetLocalEuler({0, 0, std::atan2(d.y, d.x) * 57.29578f});
}

void Line::Clear(bool isRemove) {
  // With no dots left, a later InvokeUpdate returns at once instead of reading a stale view.
  linkDots.clear();
  view().SetActive(false);
  if (isRemove) {
    view().Destroy();
  } else if (Game::main) {
    Game::main->RecycleLine(this);
  }
}

void Line::OnEnable() {
  if (Game::main) Game::main->onInvokeScaleUpdate.Add(this, &Line::InvokeUpdate);
}

void Line::OnDisable() {
  if (Game::main) Game::main->onInvokeScaleUpdate.Remove(this, &Line::InvokeUpdate);
}

}  // namespace qm
