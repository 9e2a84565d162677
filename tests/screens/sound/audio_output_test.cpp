#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/sdl/audio_output.h"
#include "screens/screen_test_kit.h"
#include "screens/sound/wav_data.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

using test::LogHas;

using test::WavData;

std::string Le(uint32_t v, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  return out;
}

// A mono 16-bit WAV at 8000 Hz whose data chunk says one second but holds half of it, behind
// a chunk `first` (by default one of odd size, padded as RIFF wants).
std::string CutWav(const std::string& first = "LIST" + Le(3, 4) + "abc" + std::string(1, '\0')) {
  std::string wav = "RIFF" + Le(0, 4) + "WAVE" + first;
  wav += "fmt " + Le(16, 4) + Le(1, 2) + Le(1, 2) + Le(8000, 4) + Le(16000, 4) + Le(2, 2) + Le(16, 2);
  wav += "data" + Le(16000, 4) + std::string(8000, '\0');
  return wav;
}

// The clips of a test folder: a few formats, a file cut short, a file that only pretends to be
// a WAV, and one that is not a clip at all.
struct ClipFolder {
  ClipFolder() {
    folder.Write("cut.wav", CutWav());
    WavData::WriteTone(folder.File("tone4.wav"), 0.4f);
    WavData::WriteTone(folder.File("short.wav"), 0.1f, 22050, 2);
    WavData::WriteTone(folder.File("long.WAV"), 1.5f);
    folder.Write("broken.wav", "RIFF....WAVEfmt nonsense");
    folder.Write("readme.txt", "not a clip");
  }
  TempFolder folder;
};

TEST(AudioOutput, SilentOutputStillKnowsEveryClipAndItsLength) {
  Log::Clear();
  ClipFolder clips;
  AudioOutput out(false);
  EXPECT_TRUE(out.Silent());
  EXPECT_EQ(AudioService::Main(), &out);

  const std::vector<AudioService::Clip> loaded = out.LoadFolder(clips.folder.path().string());
  ASSERT_EQ(loaded.size(), 4u);  // file-name order; the broken file is skipped
  EXPECT_EQ(loaded[0].name, "cut");
  EXPECT_NEAR(loaded[0].length, 0.5f, 1e-3f);  // what the file holds, not what it promised
  EXPECT_EQ(loaded[1].name, "long");
  EXPECT_NEAR(loaded[1].length, 1.5f, 1e-3f);
  EXPECT_EQ(loaded[2].name, "short");
  EXPECT_NEAR(loaded[2].length, 0.1f, 1e-3f);
  EXPECT_EQ(loaded[3].name, "tone4");
  EXPECT_NEAR(loaded[3].length, 0.4f, 1e-3f);
  EXPECT_NE(loaded[1].id, loaded[2].id);
  EXPECT_TRUE(LogHas("bad clip")) << "the broken clip is not reported";
  EXPECT_TRUE(LogHas("broken.wav"));

  const AudioService::Voice voice = out.Play(loaded[3].id);
  EXPECT_FALSE(voice.Valid());
  EXPECT_FALSE(out.IsPlaying(voice));
  out.Stop(voice);
  EXPECT_EQ(out.Channels(), 0);
}

// A chunk that claims the most a size can say swallows the rest of the file: what follows it is
// its content, not a clip's format and samples.
TEST(AudioOutput, AChunkLargerThanTheFileLeavesNoClip) {
  Log::Clear();
  TempFolder folder;
  folder.Write("huge.wav", CutWav("LIST" + Le(0xFFFFFFFF, 4)));
  AudioOutput out(false);
  EXPECT_TRUE(out.LoadFolder(folder.path().string()).empty());
  EXPECT_TRUE(LogHas("bad clip")) << "the clip is not reported";
  EXPECT_TRUE(LogHas("huge.wav"));
}

TEST(AudioOutput, MissingFolderIsLoggedAndGivesNoClips) {
  Log::Clear();
  AudioOutput out(false);
  EXPECT_TRUE(out.LoadFolder("/nonexistent/quillomar/music").empty());
  EXPECT_TRUE(LogHas("cannot read the clip folder"));
}

TEST(AudioOutput, ServiceGoesWithItsObject) {
  {
    AudioOutput out(false);
    EXPECT_EQ(AudioService::Main(), &out);
  }
  EXPECT_EQ(AudioService::Main(), nullptr);
}

// SDL's dummy driver consumes sound in real time without hardware, so the mixer path runs here
// as it does on a desktop.
class DummyDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    out = std::make_unique<AudioOutput>(true);
    ASSERT_FALSE(out->Silent()) << "the dummy sound driver did not open";
    for (const AudioService::Clip& c : out->LoadFolder(clips.folder.path().string())) ids[c.name] = c.id;
  }
  void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }

  // Polls until the play ends; the deadline only guards against a hang.
  bool EndsWithin(AudioService::Voice v, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (out->IsPlaying(v)) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }

  ClipFolder clips;
  std::unique_ptr<AudioOutput> out;
  std::map<std::string, int> ids;
};

TEST_F(DummyDevice, PlaysAClipOnceAndKnowsWhenItIsDone) {
  const AudioService::Voice v = out->Play(ids.at("short"));
  ASSERT_TRUE(v.Valid());
  EXPECT_TRUE(out->IsPlaying(v));
  EXPECT_TRUE(EndsWithin(v, std::chrono::seconds(5)));
  // The channel is free again; the old voice stays ended when a new play takes it.
  const AudioService::Voice next = out->Play(ids.at("long"));
  ASSERT_TRUE(next.Valid());
  EXPECT_FALSE(out->IsPlaying(v));
  EXPECT_TRUE(out->IsPlaying(next));
  out->Stop(next);
  EXPECT_FALSE(out->IsPlaying(next));
}

TEST_F(DummyDevice, MoreChannelsWhenAllAreBusy) {
  const int first = out->Channels();
  ASSERT_EQ(first, AudioOutput::kFirstChannels);
  std::vector<AudioService::Voice> voices;
  std::set<int> channels;
  for (int i = 0; i < first + 5; ++i) {
    voices.push_back(out->Play(ids.at("long")));
    ASSERT_TRUE(voices.back().Valid()) << "play " << i;
    channels.insert(voices.back().channel);
  }
  EXPECT_EQ(channels.size(), voices.size()) << "two plays share a channel";
  EXPECT_GT(out->Channels(), first);
  for (const AudioService::Voice& v : voices) EXPECT_TRUE(out->IsPlaying(v));
}

TEST_F(DummyDevice, UnknownClipPlaysNothing) {
  EXPECT_FALSE(out->Play(-1).Valid());
  EXPECT_FALSE(out->Play(1000).Valid());
}

}  // namespace
}  // namespace qm
