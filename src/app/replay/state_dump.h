#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace qm {

class Engine;
class GameSession;

// The program's state at exit, for bots and bug reports: frame, board, score, tips, shown
// panels and buttons, the player record and the recent log, as one JSON object.
class StateDump {
 public:
  // `session` may be null (no game in the scene).
  static nlohmann::ordered_json Build(Engine& engine, const GameSession* session);
  [[nodiscard]] static bool Write(const std::string& path, const nlohmann::ordered_json& dump, std::string& error);
};

}  // namespace qm
