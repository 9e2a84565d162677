#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "board/widget.h"
#include "engine/core/math.h"

namespace qm {

class Image;
class View;
class Line;

// Builds a line's subtree under `root` (which already carries `line`) and sets the line's
// view references. Supplied by the screen design.
using LineTemplate = std::function<void(View& root, Line& line)>;

// One segment of the chain being drawn: from a chained dot to the next one, or to the finger.
class Line : public Widget {
 public:
  // The drawn bar: its width is the segment length, its rotation the segment angle; it turns
  // about its start.
  View* baseLineTran = nullptr;
  Image* baseLineImg = nullptr;
  // Entry 0: the dot the line starts at; entry 1, when present: the next dot of the chain.
  std::vector<View*> linkDots;
  // The loose end (the finger) while the line has only its start.
  Vec2 targetPos;
  int32_t numberLevel = 0;

  void UpdateNumLevel(int32_t newNumLevel);

  void Clear(bool isRemove) override;
  void InvokeUpdate(float tim) override;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace qm
