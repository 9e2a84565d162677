#include "app/game_session.h"

#include "app/game_scene.h"
#include "board/game.h"
#include "engine/ui/scene.h"
#include "state/game_user.h"

namespace qm {

GameSession& GameSession::Install(Scene& scene, std::optional<int32_t> guideStep) {
  GameSession& s = scene.Root().AddComponent<GameSession>();
  if (!GameUser::instance) s.ownUser_ = std::make_unique<GameUser>();
  s.user_ = GameUser::instance;
  if (guideStep) s.user_->guideStep = *guideStep;
  s.game_ = &BuildGameScene(scene.Root());
  return s;
}

void GameSession::Start() { game_->GameInit(); }

}  // namespace qm
