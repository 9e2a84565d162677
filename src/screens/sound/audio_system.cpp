/*
 * Holds the clip index and the sound switch as static state, and plays an effect by making a view
 * for it under "sfx". Init has to fill the index first, or lookups by name fail. playEffect gives
 * the new view an sfxCtrl and its clip; that component later ends the view and takes it off the
 * list through RemoveEffect.
 */
#include "screens/sound/audio_system.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/services/data_files.h"
#include "engine/ui/scene.h"
#include "engine/ui/view.h"
#include "screens/sound/sfx_ctrl.h"
#include "state/storage.h"

namespace qm {
namespace {

constexpr const char* kSfxName = "sfx";

}  // namespace

AudioSystem AudioSystem::instance;

std::string AudioSystem::MusicFolder() {
  // tools/synth writes the clips at build time; they are installed with the other data.
  return DataFiles::Locate(kMusicDirSetting, kFolder);
}

bool AudioSystem::Init() {
  const std::string music = MusicFolder();
  std::vector<AudioService::Clip> clips;
  if (AudioService* service = AudioService::Main())
    clips = service->LoadFolder(music);
  else
    Log::Error("sound: no audio service, no clips loaded");
  if (clips.empty())
    Log::Error("sound: no clips found in " + music);
  else
    Log::Info("sound: " + std::to_string(clips.size()) + " clips loaded from " + music);

  allMusic.clear();
  bool complete = true;
  for (const AudioService::Clip& clip : clips) {
    // emplace keeps the first clip of a name and reports the second. From a, b, a, c the index
    // gets a and b; c is lost too, because the loop stops.
    if (!allMusic.emplace(clip.name, clip).second) {
      Log::Error("sound: two clips named " + clip.name + " in " + music + "; the clips from there on are not loaded");
      complete = false;
      break;
    }
  }
  // A missing entry counts as on; any stored text other than "true" counts as off.
  isSound = Storage::ReadConfig(Storage::TypeSound, "true") == "true";
  instance.sfxGo = SfxParent();
  instance.sfxs.clear();
  return complete;
}

void AudioSystem::SwitchSound(bool open) {
  isSound = open;
  Storage::WriteConfig(Storage::TypeSound, open ? "true" : "false");
}

// Sound switched off counts as success, so false means a missing scene or clip.
bool AudioSystem::PlayOneShotEffect(std::string_view sound) { return !isSound || playEffect(sound); }

bool AudioSystem::playEffect(std::string_view sound) {
  if (!isSound) return true;
  View* parent = SfxParent();
  if (!parent) {
    Log::Error("sound: no scene to play " + std::string(sound) + " in");
    return false;
  }
  View& player = parent->AddChild(std::string(sound));
  sfxCtrl& ctrl = player.AddComponent<sfxCtrl>();
  const auto clip = allMusic.find(sound);
  if (clip == allMusic.end()) {
    // The player stays without a clip and removes itself when it starts.
    Log::Error("sound: no clip named " + std::string(sound));
    return false;
  }
  // sfxCtrl::Start destroys a player without a clip, so this must be set before the player starts.
  ctrl.sfx = clip->second;
  instance.sfxs.push_back(&player);
  return true;
}

void AudioSystem::RemoveEffect(View* object) {
  auto& list = instance.sfxs;
  // A player whose time runs out calls this from Update and again from OnDestroy; the second call
  // finds nothing and does nothing.
  const auto it = std::find(list.begin(), list.end(), object);
  if (it != list.end()) list.erase(it);
}

View* AudioSystem::SfxParent() {
  Scene* scene = Scene::Main();
  if (!scene) return nullptr;
  // Looked up under the current root each time, since a pointer kept from an earlier scene may no
  // longer be valid.
  View* go = scene->Root().Find(kSfxName);
  if (!go) go = &scene->Root().AddChild(kSfxName);  // at the origin
  instance.sfxGo = go;
  return go;
}

}  // namespace qm
