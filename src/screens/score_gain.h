#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/component.h"

namespace qm {

class Label;

// The points of a merge over the board: "+12" rises from the merged dot and fades out within
// kSeconds. A new merge takes it over at once. Its view's children "Shadow" and "Text" carry a
// label each (the shadow keeps it readable on light dots).
class ScoreGain : public Component {
 public:
  static constexpr float kSeconds = 0.38f;
  // Layout units the text rises over its life.
  static constexpr float kRise = 110;

  void Play(Vec2 at, int64_t gain);

 private:
  void Step(float v);

  std::vector<Label*> labels_;
  Vec2 from_;
};

}  // namespace qm
