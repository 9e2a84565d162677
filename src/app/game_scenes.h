#pragma once

#include <memory>
#include <string_view>

#include "app/game_session.h"

namespace qm {

class Base;
class GameUser;
class RewardScriptableObject;
class SceneRegistry;
class SceneStage;
class ServicePolls;
class UIManager;

// The program's scenes in a registry: "Loading" (the loading panel, on its way to the scene last
// named to LoadingPanel) and "Game" (every panel, the game screen with its board among them,
// starting on the menu). Every scene starts with its screen manager, so the start-up runs before
// anything else wakes, and has its back-key dispatcher; the first scene also makes the objects
// kept for the run (the ad service and ad objects, the charge hub, the waiting overlay, the save notice, the
// request dispatchers). The player record and the tip stock are made here when none exist and
// live as long as this object.
class View;

class GameScenes {
 public:
  static constexpr const char* kLoading = "Loading";
  static constexpr const char* kGame = "Game";

  GameScenes(SceneRegistry& registry, GameSession::Options options);
  ~GameScenes();
  GameScenes(const GameScenes&) = delete;
  GameScenes& operator=(const GameScenes&) = delete;

  // Opens the loading scene on its way to `first`.
  void Start(std::string_view first = kGame);
  // Opens `name` at once, without the loading step.
  void Open(std::string_view name);
  // The game's world while the Game scene runs, else null.
  [[nodiscard]] GameSession* session() const { return session_; }

 private:
  UIManager& AddSceneBase(SceneStage& stage);
  void AddRunObjects(SceneStage& stage);
  void BuildLoading(SceneStage& stage);
  // The panels of the Game scene, each known to the screen manager.
  void AddPanels(SceneStage& stage, UIManager& manager, Base& base);
  void ShowGame();

  SceneRegistry& registry_;
  GameSession::Options options_;
  std::unique_ptr<GameUser> user_;
  std::unique_ptr<RewardScriptableObject> tips_;
  bool runObjectsMade_ = false;
  GameSession* session_ = nullptr;
  std::unique_ptr<ServicePolls> polls_;
  // The key focus ring, kept over every scene for the whole run.
  View* focusRing_ = nullptr;
};

}  // namespace qm
