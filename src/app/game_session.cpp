/*
 * Puts a GameSession component on a scene's root and fills in its pointers to the player record,
 * the game screen with its board, and the tip stock. The record, the screen and the stock are each
 * borrowed when they already exist and made here when they do not. Start later shows the screen if
 * it was laid out here.
 */
#include "app/game_session.h"

#include <string>

#include "app/layout/game_layout.h"
#include "board/game.h"
#include "engine/core/log.h"
#include "engine/ui/scene.h"
#include "engine/ui/view.h"
#include "screens/game_panel.h"
#include "screens/init_script.h"
#include "screens/sound/audio_system.h"
#include "state/game_user.h"
#include "state/reward_scriptable_object.h"
#include "state/storage.h"

namespace qm {

GameSession& GameSession::Install(Scene& scene, const Options& options, GamePanel* screen) {
  // The screen manager's start-up has done this already; a bare board (no screens) does it here.
  const bool started = InitScript::alreadyInited;
  if (!started) {
    // No device identifier: every tag depends on the fixed salt alone.
    Storage::Init("");
    AudioSystem::Init();
  }
  Log::Info(std::string("sound: the player's sound setting is ") + (AudioSystem::isSound ? "on" : "off"));

  GameSession& s = scene.Root().AddComponent<GameSession>();
  // A record made here belongs to the session and goes with it; an existing one is only borrowed.
  // The next line counts on the new object having set itself as the instance.
  if (!GameUser::instance) s.ownUser_ = std::make_unique<GameUser>();
  s.user_ = GameUser::instance;
  if (!started) Log::Info(GameUser::ReadFromLocal() ? "player record read" : "no player record stored: a new player");
  // Applied after the stored record is read, so the read cannot overwrite the requested step.
  if (options.guideStep) s.user_->guideStep = *options.guideStep;

  if (!screen) {
    View& root = scene.Root();
    View& board = root.AddChild("Board");
    screen = &BuildGamePanel(board, root.AddChild("GamePanel"), nullptr, nullptr);
    s.ownScreen_ = true;
  }
  s.screen_ = screen;
  s.game_ = screen->board()->GetComponent<Game>();
  if (!RewardScriptableObject::instance) s.ownTips_ = std::make_unique<RewardScriptableObject>();
  s.tips_ = RewardScriptableObject::instance;
  if (options.tips) {
    s.tips_->SetTipLightCount(*options.tips);
    s.tips_->SetTipRemoveCount(*options.tips);
    s.tips_->SetTipUndoCount(*options.tips);
  }
  return s;
}

void GameSession::Start() {
  if (ownScreen_) screen_->view().SetActive(true);
}

}  // namespace qm
