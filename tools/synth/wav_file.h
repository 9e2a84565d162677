#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qm::synth {

// Writes 16-bit mono PCM as a canonical RIFF/WAVE file.
class WavFile {
 public:
  [[nodiscard]] static bool Write(const std::string& path, const std::vector<int16_t>& samples, int sampleRate,
                                  std::string& error);
};

}  // namespace qm::synth
