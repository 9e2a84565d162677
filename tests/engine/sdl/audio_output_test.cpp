#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/sdl/audio_output.h"
#include "support/log_lines.h"
#include "support/temp_folder.h"
#include "support/wav_data.h"

namespace qm {
namespace {

using test::LogHas;
using test::WavData;

// A second of a 440 Hz square wave, 16-bit mono at 22050 Hz, as a plain WAV file.
void WriteTone(const std::filesystem::path& path) {
  constexpr uint32_t kRate = 22050;
  std::vector<int16_t> samples(kRate);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = (i / 25) % 2 ? 8000 : -8000;
  const auto bytes = static_cast<uint32_t>(samples.size() * sizeof(int16_t));
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&out](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&out](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // plain samples
  u16(1);
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  out.write(reinterpret_cast<const char*>(samples.data()), bytes);
}

// A device asked for later is looked for only when told: until then the clips are listed but
// silent, and from then on they play through it (SDL's dummy driver mixes without hardware).
TEST(AudioOutputTest, ADeviceOpenedLaterPlaysTheClipsListedBefore) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string pattern = (std::filesystem::temp_directory_path() / "quillomar-audio-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path folder = pattern;
  WriteTone(folder / "tone.wav");
  {
    AudioOutput audio(AudioOutput::Device::Later);
    const std::vector<AudioService::Clip> clips = audio.LoadFolder(folder.string());
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0].name, "tone");
    EXPECT_NEAR(clips[0].length, 1.0f, 1e-3f);
    EXPECT_TRUE(audio.Silent());
    EXPECT_FALSE(audio.Play(clips[0].id).Valid());

    audio.OpenDevice();
    ASSERT_FALSE(audio.Silent()) << "the dummy sound driver did not open";
    EXPECT_TRUE(audio.Play(clips[0].id).Valid());
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (audio.Heard().empty() && std::chrono::steady_clock::now() < guard)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(audio.Heard(), std::vector<std::string>{"tone"});
    // Once is all: told again, it keeps the device it has.
    audio.OpenDevice();
    EXPECT_FALSE(audio.Silent());
  }
  unsetenv("SDL_AUDIODRIVER");
  std::filesystem::remove_all(folder);
}

// A device whose mixing thread would wake many times a second for silence is let go after a
// quiet spell, and the next play opens it again and is heard.
TEST(AudioOutputTest, TheDeviceRestsWhenQuietAndTheNextPlayWakesIt) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string pattern = (std::filesystem::temp_directory_path() / "quillomar-audio-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path folder = pattern;
  WriteTone(folder / "tone.wav");
  {
    AudioOutput audio(AudioOutput::Device::Now);
    ASSERT_FALSE(audio.Silent()) << "the dummy sound driver did not open";
    const std::vector<AudioService::Clip> clips = audio.LoadFolder(folder.string());
    ASSERT_EQ(clips.size(), 1u);
    const AudioService::Voice first = audio.Play(clips[0].id);
    ASSERT_TRUE(first.Valid());
    // Playing: the rest is a quiet spell away.
    EXPECT_NEAR(audio.Rest(), AudioOutput::kRestSeconds, 0.5);
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (audio.Heard().empty() && std::chrono::steady_clock::now() < guard)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    audio.Stop(first);
    while (!audio.Resting() && std::chrono::steady_clock::now() < guard) {
      const double rest = audio.Rest();
      if (std::isfinite(rest)) std::this_thread::sleep_for(std::chrono::duration<double>(std::min(rest, 0.5)));
    }
    ASSERT_TRUE(audio.Resting());
    EXPECT_FALSE(audio.Silent()) << "resting is not silent";
    EXPECT_FALSE(audio.IsPlaying(first));
    EXPECT_EQ(audio.Rest(), std::numeric_limits<double>::infinity());

    const AudioService::Voice again = audio.Play(clips[0].id);
    EXPECT_TRUE(again.Valid());
    EXPECT_FALSE(audio.Resting());
    EXPECT_TRUE(audio.IsPlaying(again));
    EXPECT_EQ(audio.Channels(), AudioOutput::kFirstChannels);
    while (audio.Heard().size() < 2 && std::chrono::steady_clock::now() < guard)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(audio.Heard(), (std::vector<std::string>{"tone", "tone"}));
  }
  unsetenv("SDL_AUDIODRIVER");
  std::filesystem::remove_all(folder);
}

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
