#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/audio_service.h"

namespace qm {

class View;

// The game's sound effects, played by clip name, and the player's sound switch (stored as the
// signed entry "sound"). Every clip of the resource folder's "music/" is loaded once by Init;
// each play gets a player object of its own (an `sfxCtrl` under the scene object "sfx") that
// goes away twice its clip's length later. Sound comes out of `AudioService::Main()`; without
// a device the players still come and go on time, silently.
class AudioSystem {
 public:
  static inline bool isSound = true;
  static inline std::map<std::string, AudioService::Clip, std::less<>> allMusic;
  static AudioSystem instance;

  View* sfxGo = nullptr;
  std::vector<View*> sfxs;

  // Loads and indexes the clips, reads the switch, makes "sfx". False when two clips share a
  // name (logged; the clips from the second one on are not indexed).
  static bool Init();
  static void SwitchSound(bool open);
  // Play an effect when sound is on. False (and a log line) when `sound` is not a loaded clip.
  static bool PlayOneShotEffect(std::string_view sound);
  static bool playEffect(std::string_view sound);
  static void RemoveEffect(View* object);

  // The clip folder among the data files, and the deployment setting that moves it.
  static constexpr const char* kFolder = "music";
  static constexpr const char* kMusicDirSetting = "music_dir";
  // Empty when there is no such folder.
  static std::string MusicFolder();

 private:
  // "sfx" under the running scene's root, made again when the scene it lived in is gone.
  static View* SfxParent();
};

}  // namespace qm
