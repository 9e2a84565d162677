#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "app/replay/replay_action.h"
#include "engine/core/math.h"

namespace qm {

class Engine;
class Game;
class Scene;

// Plays scripted input actions into an engine, one after another, during the input phase of
// each frame (the program's --replay and the test harness both go through here). An action that
// cannot be carried out (no board for a cell, no button at a path) is logged and counted, and the
// replay goes on.
class ReplayRunner {
 public:
  explicit ReplayRunner(Engine& engine);
  ~ReplayRunner();
  ReplayRunner(const ReplayRunner&) = delete;
  ReplayRunner& operator=(const ReplayRunner&) = delete;

  // A replay file's text: a JSON array of actions, naming only cells of the board (BoardCells).
  // False with `error` naming the line and reason.
  [[nodiscard]] static bool Parse(const std::string& text, const std::string& name, std::vector<ReplayAction>& out,
                                  std::string& error);
  [[nodiscard]] static bool Load(const std::string& path, std::vector<ReplayAction>& out, std::string& error);

  // The centre of a board cell in window pixels.
  static Vec2 CellToScreen(const Game& game, const Scene& scene, ReplayAction::Cell cell);

  void Add(ReplayAction action);
  void Add(const std::vector<ReplayAction>& actions);
  // Nothing left to play.
  [[nodiscard]] bool Done() const { return queue_.empty(); }
  // Frames until every queued action has been played.
  void RunToEnd();
  [[nodiscard]] int64_t failures() const { return failures_; }

 private:
  void OnInput();
  void Play(const ReplayAction& a, int64_t frame);
  bool CellPoint(ReplayAction::Cell cell, Vec2& px);

  Engine& engine_;
  std::deque<ReplayAction> queue_;
  int64_t frame_ = 0;  // frames of the front action already played
  int64_t failures_ = 0;
};

}  // namespace qm
