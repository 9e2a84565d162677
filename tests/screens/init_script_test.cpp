#include "screens/init_script.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/random.h"
#include "engine/services/settings.h"
#include "screens/panel_world.h"
#include "screens/sound/audio_system.h"
#include "screens/ui_manager.h"
#include "state/game_user.h"
#include "state/storage.h"

namespace qm {
namespace {

constexpr const char* kSalt = "salt-of-this-run";

uint32_t FirstDrawAfterSeed(uint32_t seed) {
  Random::InitState(seed);
  return Random::Next();
}

// The stored entries are tagged with the salt Storage::Init takes from the settings: read before
// it, they would not match. So the sound switch and the player record come back only when the
// storage starts before the sound and the record.
TEST(InitScriptTest, StartsTheServicesInOrderOncePerRun) {
  Settings settings;
  settings.Set(Storage::kSaltSetting, kSalt);
  test::PanelWorld w;
  GameUser user;

  Storage::Init("");
  user.guideStep = GameUser::kGuideDone;
  user.bestRecord = 77;
  GameUser::Save();
  AudioSystem::SwitchSound(false);
  // Back to the state at load.
  Storage::iemi = std::string(Storage::kDefaultSalt);
  user.guideStep = 0;
  user.bestRecord = -1;
  AudioSystem::isSound = true;

  UIManager::SetSeedSequence(9u);
  InitScript::InitAll();
  EXPECT_TRUE(InitScript::alreadyInited);
  EXPECT_EQ(Storage::iemi, kSalt);
  EXPECT_FALSE(AudioSystem::isSound) << "the sound switch was read after the storage started";
  EXPECT_EQ(user.guideStep, GameUser::kGuideDone) << "the record was read after the storage started";
  EXPECT_EQ(user.bestRecord, 77);
  EXPECT_NE(w.root().Find("sfx"), nullptr) << "the sound system started";
  const uint32_t drawn = Random::Next();
  EXPECT_EQ(drawn, FirstDrawAfterSeed(9u)) << "reseeded with the --seed value itself";

  // Once per run: a second call starts nothing.
  AudioSystem::isSound = true;
  user.guideStep = 1;
  InitScript::InitAll();
  EXPECT_TRUE(AudioSystem::isSound);
  EXPECT_EQ(user.guideStep, 1);
}

}  // namespace
}  // namespace qm
