#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/ui/component.h"

namespace qm {

class BkgPanel;
class Game;
class GamePanel;
class GameUser;
class RewardScriptableObject;
class Scene;

// The game's world in a scene. Installing it runs the start-up in order: the signed storage,
// the sound switch, the player record read from the preference store (made here when none is in
// use), then the game screen and the tip stock. The game screen is the scene's own when it has
// one (it starts a game whenever it is shown); else the session lays one out on the canvas and
// shows it, so that the first game starts with the scene. Sits on the canvas root; the
// preference store (and the settings) must be open before.
class GameSession : public Component {
 public:
  struct Options {
    // Start as if the record held this tutorial step.
    std::optional<int32_t> guideStep;
    // Set every tip counter to this at start.
    std::optional<int32_t> tips;
  };

  static GameSession& Install(Scene& scene, const Options& options, GamePanel* screen = nullptr);

  [[nodiscard]] Game& game() const { return *game_; }
  [[nodiscard]] GamePanel& screen() const { return *screen_; }
  [[nodiscard]] GameUser& user() const { return *user_; }
  [[nodiscard]] RewardScriptableObject& tips() const { return *tips_; }

  void Start() override;

 private:
  std::unique_ptr<GameUser> ownUser_;
  GameUser* user_ = nullptr;
  std::unique_ptr<RewardScriptableObject> ownTips_;
  RewardScriptableObject* tips_ = nullptr;
  Game* game_ = nullptr;
  GamePanel* screen_ = nullptr;
  // The game screen was laid out here: it is shown at start.
  bool ownScreen_ = false;
};

}  // namespace qm
