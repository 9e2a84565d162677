#include "screens/sound/board_sound.h"

#include "screens/sound/audio_system.h"

namespace qm {

BoardSound::BoardSound() { SoundLink::Link(this); }

// An unknown name is already logged by AudioSystem; the board has nothing else to do with it.
void BoardSound::playEffect(std::string_view name) { AudioSystem::playEffect(name); }

void BoardSound::PlayOneShotEffect(std::string_view name) { AudioSystem::PlayOneShotEffect(name); }

}  // namespace qm
