#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/math.h"
#include "engine/ui/scene.h"

namespace qm {

// One scripted input action of a replay or a test, as the replay file writes it:
//   {"wait_frames": N}, {"wait_seconds": S}, {"pointer": "down"|"move"|"up", "x": X, "y": Y},
//   {"drag_cells": [[c, r], ...]}, {"tap_cell": [c, r]}, {"press": "View/Path"},
//   {"text": "..."}, {"key": "Escape"|"Enter"|"Space"|"Tab"|"Shift+Tab"|"Up"|"Q"|"1"|...},
//   {"pad": "a"|"b"|"x"|"y"|"back"|"start"|"leftshoulder"|"rightshoulder"|"up"|"down"|"left"|"right"
//           |"up+left"|"up+right"|"down+left"|"down+right"} (the last four: d-pad diagonals),
//   {"stick": [x, y]} (the left stick tipped that way, x right, y up), {"focus": false|true},
//   {"window": "minimize"|"hide"|"restore"|"show"}
// "focus" is the window losing or taking the keyboard focus (another window in front); "window"
// minimises or hides it (the focus goes with it: the program goes to the background) or brings
// it back (the program returns to the foreground, then takes the focus).
// Each takes a known number of frames (FrameCount); its input lands in the input phase of
// the frames it covers.
struct ReplayAction {
  enum class Kind { WaitFrames, Pointer, DragCells, TapCell, Press, Text, Back, KeyDown, Pad, Stick, Focus, Window };
  enum class Phase { Down, Move, Up };
  using Cell = std::array<int32_t, 2>;

  // A drag moves on to the next cell every this many frames.
  static constexpr int64_t kFramesPerCell = 3;

  Kind kind = Kind::WaitFrames;
  int64_t frames = 0;  // WaitFrames
  Phase phase = Phase::Down;
  Vec2 point{};                  // Pointer: window pixels; Stick (the stick or a d-pad diagonal): the direction
  std::vector<Cell> cells{};     // DragCells; TapCell holds one
  std::string text{};            // Press: view path; Text: typed text
  Key key = Key::Enter;          // KeyDown
  PadButton pad = PadButton::A;  // Pad
  bool focus = true;             // Focus: has the focus; Window: shown

  static ReplayAction Wait(int64_t frames);
  // Seconds at 60 frames per second, to the nearest frame.
  static ReplayAction WaitSeconds(double seconds);
  static ReplayAction PointerAt(Phase phase, Vec2 px);
  static ReplayAction Drag(std::vector<Cell> cells);
  static ReplayAction Tap(Cell cell);
  static ReplayAction PressButton(std::string path);
  static ReplayAction Type(std::string text);
  static ReplayAction BackKey();
  static ReplayAction KeyPress(Key key);
  static ReplayAction PadPress(PadButton button);
  // Any length but zero; it is made a unit vector.
  static ReplayAction StickTip(Vec2 direction);
  static ReplayAction SetFocus(bool hasFocus);
  // Minimised (false) or restored (true).
  static ReplayAction SetWindowShown(bool shown);
  // The names a replay file gives keys and pad buttons.
  static const char* KeyName(Key key);
  static const char* PadName(PadButton button);

  // From one element of a replay file; false with `error` set when it is not a valid action.
  [[nodiscard]] static bool FromJson(const nlohmann::json& j, ReplayAction& out, std::string& error);

  // Frames the action spans. A drag: press, one cell every kFramesPerCell frames, and the
  // release kFramesPerCell frames after reaching the last cell.
  [[nodiscard]] int64_t FrameCount() const;
};

}  // namespace qm
