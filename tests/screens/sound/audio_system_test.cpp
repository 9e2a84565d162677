#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/sdl/audio_output.h"
#include "engine/services/preference_store.h"
#include "engine/services/settings.h"
#include "engine/ui/view.h"
#include "screens/sound/audio_system.h"
#include "screens/sound/sfx_ctrl.h"
#include "screens/text/res.h"
#include "state/storage.h"
#include "support/game_harness.h"
#include "support/log_lines.h"
#include "support/temp_folder.h"
#include "support/wav_data.h"

namespace qm {
namespace {

using test::LogHas;

using test::WavData;

// A fresh world: the engine offscreen, preferences in a folder of their own, no sound device,
// and clips of known lengths as the "music/" folder.
class AudioSystemTest : public ::testing::Test {
 protected:
  // Prepares the folder and the setting that names it but leaves Init to the tests, so that they
  // can still add clips or point the setting elsewhere.
  void SetUp() override {
    Log::Clear();
    WavData::WriteTone(music.File("tone4.wav"), 0.4f);
    WavData::WriteTone(music.File("tone1.wav"), 0.1f);
    settings.Set(AudioSystem::kMusicDirSetting, music.path().string());
    Storage::Init("");
  }

  bool Init() { return AudioSystem::Init(); }
  View* Sfx() { return world->scene().Root().Find("sfx"); }
  // Counts views in the scene, while Listed counts AudioSystem's own entries; the two differ for a
  // player that failed to start. A missing sfx view counts as no players.
  size_t Players() { return Sfx() ? Sfx()->ChildCount() : 0; }
  size_t Listed() { return AudioSystem::instance.sfxs.size(); }

  TempFolder data;
  TempFolder music;
  Settings settings;
  PreferenceStore store{data.path().string()};
  AudioOutput output{false};
  std::unique_ptr<GameHarness> world = std::make_unique<GameHarness>(GameHarness::Bare());
};

TEST_F(AudioSystemTest, InitIndexesTheClipsReadsTheSwitchAndMakesSfx) {
  ASSERT_TRUE(Init());
  ASSERT_EQ(AudioSystem::allMusic.size(), 2u);
  EXPECT_NEAR(AudioSystem::allMusic.at("tone4").length, 0.4f, 1e-3f);
  EXPECT_TRUE(AudioSystem::isSound) << "no stored switch means sound on";
  ASSERT_NE(Sfx(), nullptr);
  EXPECT_EQ(AudioSystem::instance.sfxGo, Sfx());
  EXPECT_EQ(Sfx()->LocalPosition(), Vec2(0, 0));
  EXPECT_EQ(Listed(), 0u);
}

TEST_F(AudioSystemTest, APlayerLivesTwiceItsClipsLength) {
  ASSERT_TRUE(Init());
  ASSERT_TRUE(AudioSystem::playEffect("tone4"));
  ASSERT_EQ(Listed(), 1u);
  View* player = AudioSystem::instance.sfxs.front();
  EXPECT_EQ(player->Parent(), Sfx());
  ASSERT_NE(player->GetComponent<sfxCtrl>(), nullptr);
  // One frame runs before totalTime is read; twice 0.4 s gives the 0.8 s expected.
  world->StepFrames(1);
  EXPECT_FLOAT_EQ(player->GetComponent<sfxCtrl>()->totalTime, 0.8f);

  // 0.75 s and the one frame before it stay short of 0.8 s; the next 0.1 s goes past it.
  world->StepSeconds(0.75);
  EXPECT_EQ(Listed(), 1u);
  EXPECT_EQ(Players(), 1u);
  world->StepSeconds(0.1);
  EXPECT_EQ(Listed(), 0u);
  EXPECT_EQ(Players(), 0u);
}

// The ends are staggered: tone1 is due at 0.2 s, the first tone4 at 0.8 s, and the second, started
// at 0.1 s, at 0.9 s. The checks fall at 0.25, 0.85 and 0.95 s, one after each end.
TEST_F(AudioSystemTest, SeveralPlayersAtOnceEachOnItsOwnClock) {
  ASSERT_TRUE(Init());
  ASSERT_TRUE(AudioSystem::playEffect("tone4"));
  ASSERT_TRUE(AudioSystem::PlayOneShotEffect("tone1"));
  world->StepSeconds(0.1);
  ASSERT_TRUE(AudioSystem::playEffect("tone4"));
  EXPECT_EQ(Listed(), 3u);
  world->StepSeconds(0.15);  // the short one (0.2 s) is done
  EXPECT_EQ(Listed(), 2u);
  world->StepSeconds(0.6);  // the first long one too
  EXPECT_EQ(Listed(), 1u);
  world->StepSeconds(0.1);
  EXPECT_EQ(Listed(), 0u);
  EXPECT_EQ(Players(), 0u);
}

TEST_F(AudioSystemTest, PausedPlayersWait) {
  ASSERT_TRUE(Init());
  ASSERT_TRUE(AudioSystem::playEffect("tone1"));
  world->StepFrames(1);
  AudioSystem::instance.sfxs.front()->GetComponent<sfxCtrl>()->isPause = true;
  // Five times the player's 0.2 s, so it could not survive this unless the pause held its clock.
  world->StepSeconds(1);
  EXPECT_EQ(Listed(), 1u);
  AudioSystem::instance.sfxs.front()->GetComponent<sfxCtrl>()->isPause = false;
  // Longer than the full 0.2 s, so the player ends however little of its time had passed before
  // the pause.
  world->StepSeconds(0.25);
  EXPECT_EQ(Listed(), 0u);
}

TEST_F(AudioSystemTest, AnUnknownEffectIsAnErrorAndItsPlayerGoesAtOnce) {
  ASSERT_TRUE(Init());
  EXPECT_FALSE(AudioSystem::playEffect("nope"));
  EXPECT_TRUE(LogHas("no clip named nope"));
  EXPECT_EQ(Listed(), 0u);
  // The failed call still leaves a view under sfx, though never a list entry; the next frame
  // removes it.
  EXPECT_EQ(Players(), 1u);
  world->StepFrames(1);
  EXPECT_EQ(Players(), 0u);
}

TEST_F(AudioSystemTest, TheSwitchIsStoredAndSoundOffCreatesNothing) {
  ASSERT_TRUE(Init());
  AudioSystem::SwitchSound(false);
  EXPECT_FALSE(AudioSystem::isSound);
  EXPECT_EQ(Storage::ReadConfig(Storage::TypeSound, "x"), "false");
  // With sound off both calls still return true: a muted effect is not an error, unlike an unknown
  // name.
  EXPECT_TRUE(AudioSystem::PlayOneShotEffect("tone1"));
  EXPECT_TRUE(AudioSystem::playEffect("tone1"));
  EXPECT_EQ(Players(), 0u);
  EXPECT_EQ(Listed(), 0u);

  // Read back at the next start.
  AudioSystem::isSound = true;
  // The flag was just flipped by hand, so only the stored value can turn it off again here.
  ASSERT_TRUE(Init());
  EXPECT_FALSE(AudioSystem::isSound);

  // Switching on plays the switch's own click.
  AudioSystem::SwitchSound(true);
  EXPECT_TRUE(AudioSystem::PlayOneShotEffect("tone1"));
  EXPECT_EQ(Listed(), 1u);
  EXPECT_EQ(Storage::ReadConfig(Storage::TypeSound, "x"), "true");
  AudioSystem::isSound = false;
  // The same check in the other direction: the flag says off, the store says on, and the store
  // wins.
  ASSERT_TRUE(Init());
  EXPECT_TRUE(AudioSystem::isSound);
}

TEST_F(AudioSystemTest, SwitchingOffLetsPlayingEffectsFinish) {
  ASSERT_TRUE(Init());
  ASSERT_TRUE(AudioSystem::playEffect("tone4"));
  AudioSystem::SwitchSound(false);
  world->StepSeconds(0.5);
  // At 0.5 s the player is still inside its 0.8 s; the step to 0.9 s ends it as usual.
  EXPECT_EQ(Listed(), 1u);
  world->StepSeconds(0.4);
  EXPECT_EQ(Listed(), 0u);
}

// The two files differ only in the case of their extension, so both give the clip name tone1. The
// name zz sorts after them, and its absence from the index shows that Init stopped at the
// duplicate.
TEST_F(AudioSystemTest, TwoClipsOfOneNameStopTheIndexing) {
  WavData::WriteTone(music.File("tone1.WAV"), 0.3f);
  WavData::WriteTone(music.File("zz.wav"), 0.3f);
  AudioSystem::SwitchSound(false);
  EXPECT_FALSE(Init());
  EXPECT_TRUE(LogHas("two clips named tone1"));
  EXPECT_EQ(AudioSystem::allMusic.count("zz"), 0u) << "indexing goes on after the second one";
  EXPECT_FALSE(AudioSystem::isSound) << "the stored switch is still honoured";
}

TEST_F(AudioSystemTest, ANewWorldGetsItsOwnSfx) {
  ASSERT_TRUE(Init());
  ASSERT_TRUE(AudioSystem::playEffect("tone4"));
  world->StepFrames(2);
  // The scene goes (as at the end of every test) with its players; the list forgets them.
  world.reset();
  EXPECT_EQ(Listed(), 0u);
  world = std::make_unique<GameHarness>(GameHarness::Bare());
  ASSERT_TRUE(AudioSystem::playEffect("tone1"));
  ASSERT_NE(Sfx(), nullptr);
  EXPECT_EQ(AudioSystem::instance.sfxGo, Sfx());
  EXPECT_EQ(Listed(), 1u);
  world->StepSeconds(0.25);
  EXPECT_EQ(Listed(), 0u);
}

// Ties the names in Res to the clips the build made, replacing the test tones by changing the
// setting before Init. The final wait of 2.1 s is twice 1.05 s, the limit the SynthClips test sets
// for the longest clip.
TEST_F(AudioSystemTest, TheBuiltClipsCoverEveryEffectName) {
  settings.Set(AudioSystem::kMusicDirSetting, std::string(QM_BINARY_DIR) + "/share/quillomar/music");
  ASSERT_TRUE(Init());
  std::vector<std::string> names{std::string(Res::SFX_BTN),           std::string(Res::SFX_LEVEL_COMPLETE),
                                 std::string(Res::SFX_CAMERA),        std::string(Res::SFX_SCORE),
                                 std::string(Res::SFX_NEW_LEVEL),     std::string(Res::SFX_PAGE_FLIP),
                                 std::string(Res::SFX_PAGE_FLIP_MORE)};
  for (int i = 1; i <= Res::SFX_DOT_STEPS; ++i) names.push_back(std::string(Res::SFX_DOT_HEAD) + std::to_string(i));
  for (const std::string& name : names) {
    EXPECT_EQ(AudioSystem::allMusic.count(name), 1u) << name;
    EXPECT_TRUE(AudioSystem::PlayOneShotEffect(name)) << name;
  }
  // No frame has run since the first effect started, so not even the shortest player can have
  // ended.
  EXPECT_EQ(Listed(), names.size());
  // A player lasts twice its clip; the longest, the score ticks, is about a second.
  world->StepSeconds(2.1);
  EXPECT_EQ(Listed(), 0u);
}

}  // namespace
}  // namespace qm
