#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "board/level_color.h"
#include "engine/core/math.h"

namespace qm {

// Resource and effect names shared by several screens.
class Res {
 public:
  static constexpr std::string_view GAME_LINE = "Line";
  static constexpr std::string_view GAME_DOT = "Dot";
  static constexpr std::string_view SNAPSHOT_FILE = "share.png";

  static constexpr std::string_view SFX_BTN = "btn";
  static constexpr std::string_view SFX_LEVEL_COMPLETE = "levelcomplete";
  static constexpr std::string_view SFX_CAMERA = "camera";
  static constexpr std::string_view SFX_SCORE = "sfx_score";
  // Chain steps are "p1" .. "p14".
  static constexpr std::string_view SFX_DOT_HEAD = "p";
  static constexpr int SFX_DOT_STEPS = 14;
  static constexpr std::string_view SFX_NEW_LEVEL = "newlevel";
  static constexpr std::string_view SFX_PAGE_FLIP = "pageflip";
  static constexpr std::string_view SFX_PAGE_FLIP_MORE = "pageflip_more";
  // Every clip the game plays, chain steps included.
  static std::vector<std::string> ClipNames();

  static constexpr const std::array<Color, 18>& LevelColor = ::qm::LevelColor::kColors;
};

}  // namespace qm
