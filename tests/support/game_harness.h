#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/game_session.h"
#include "app/replay_action.h"
#include "app/replay_runner.h"
#include "engine/sdl/engine.h"
#include "engine/sdl/frame_image.h"

namespace qm {

class Game;

// The real game offscreen for a test: the engine at a fixed 1/60 s per frame with no pacing,
// the game scene, and the scripted input of the replay runner. Every input helper plays its
// action to the end (a tap takes one frame, a drag three frames per cell plus one), so the
// next line of the test sees its effect.
class GameHarness {
 public:
  struct Options {
    int width = 540;
    int height = 960;
    uint32_t seed = 1;
    // Start as if the player record held this tutorial step (none: the record's own).
    std::optional<int32_t> guideStep;
    // False: the engine and an empty scene only.
    bool buildGame = true;
  };

  GameHarness();
  explicit GameHarness(const Options& options);
  ~GameHarness();
  GameHarness(const GameHarness&) = delete;
  GameHarness& operator=(const GameHarness&) = delete;

  Engine& engine() { return *engine_; }
  Scene& scene() { return engine_->scene(); }
  // The game's world; only with buildGame.
  GameSession& session() { return *session_; }
  Game& game() { return session_->game(); }
  ReplayRunner& replay() { return *replay_; }

  void StepFrames(int64_t n);
  // Seconds at 60 frames per second, to the nearest frame.
  void StepSeconds(double seconds);

  // The pointer at window pixels, each in a frame of its own.
  void PointerDown(Vec2 px);
  void PointerMove(Vec2 px);
  void PointerUp(Vec2 px);
  // Press on the first cell's centre, pass through each cell's centre (one every 3 frames),
  // release on the last.
  void DragCells(const std::vector<ReplayAction::Cell>& cells);
  // Press and release on a cell's centre in the same frame.
  void TapCell(int32_t column, int32_t row);
  // Clicks the button at `path` from the canvas root; false when there is no shown,
  // interactable button there.
  bool Press(const std::string& path);
  void TypeText(const std::string& text);
  void BackKey();
  void Background() { SetFocus(false); }
  void Foreground() { SetFocus(true); }
  void SetFocus(bool hasFocus);
  // Plays a replay file's text; false with `error` set when it does not parse.
  bool PlayReplay(const std::string& json, std::string& error);
  void Play(const ReplayAction& action);

  // A cell's centre in window pixels.
  Vec2 CellCenter(int32_t column, int32_t row);
  // The last frame drawn (the frames stepped so far draw whenever something changed).
  FrameImage Screenshot() const { return engine_->LastFrame(); }

 private:
  std::unique_ptr<Engine> engine_;
  GameSession* session_ = nullptr;
  std::unique_ptr<ReplayRunner> replay_;
};

}  // namespace qm
