#include "screens/init_script.h"

#include "screens/sound/audio_system.h"
#include "screens/text/lang_controller.h"
#include "screens/ui_manager.h"
#include "state/game_user.h"
#include "state/storage.h"

namespace qm {

void InitScript::InitAll() {
  if (alreadyInited) return;
  alreadyInited = true;
  // Multi-touch off and 60 frames per second: the engine counts only the first finger and
  // runs its frame loop at 60 per second, so neither needs switching here.
  UIManager::UpdateRandomState(-1);
  Storage::Init("");
  AudioSystem::Init();
  GameUser::ReadFromLocal();
  // Before the first panel shows its texts.
  LangController::ApplyStartLanguage();
}

}  // namespace qm
