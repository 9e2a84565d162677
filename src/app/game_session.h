#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/ui/component.h"

namespace qm {

class Game;
class GameUser;
class Scene;

// The game's world in a scene: the player record (made here when none exists) and the game
// layout; the board's first game starts with the scene. Sits on the canvas root.
class GameSession : public Component {
 public:
  // Builds the world into `scene`. `guideStep`: start as if the record held that tutorial step.
  static GameSession& Install(Scene& scene, std::optional<int32_t> guideStep);

  Game& game() const { return *game_; }
  GameUser& user() const { return *user_; }

  void Start() override;

 private:
  std::unique_ptr<GameUser> ownUser_;
  GameUser* user_ = nullptr;
  Game* game_ = nullptr;
};

}  // namespace qm
