#pragma once

namespace qm {

// The pictures of the three tips wherever they show: the game screen's buttons, the shop and the
// reward pop-up.
struct TipGlyphs {
  static constexpr const char* kLight = "✦";
  static constexpr const char* kRemove = "⚒";
  static constexpr const char* kUndo = "↶";
};

}  // namespace qm
