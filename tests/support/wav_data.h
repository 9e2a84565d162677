#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qm::test {

// A PCM WAV file read independently of the game's audio code, and small clips written for tests.
struct WavData {
  int sampleRate = 0;
  int channels = 0;
  int bitsPerSample = 0;
  std::vector<int16_t> samples;  // interleaved

  float Seconds() const {
    return static_cast<float>(samples.size()) / static_cast<float>(channels) / static_cast<float>(sampleRate);
  }

  // nullopt with `error` set unless the file is a well-formed 16-bit PCM RIFF/WAVE.
  [[nodiscard]] static std::optional<WavData> Read(const std::string& path, std::string& error);
  // A sine tone of `seconds`, 16-bit PCM.
  static void WriteTone(const std::string& path, float seconds, int sampleRate = 44100, int channels = 1);
};

}  // namespace qm::test
