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
#include <string>
#include <thread>
#include <vector>

#include "engine/sdl/audio_output.h"

namespace qm {
namespace {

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

}  // namespace
}  // namespace qm
