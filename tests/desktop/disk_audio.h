#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace qm {

// The sound card of a window test: SDL's disk audio driver writes everything the program plays
// into a file in real time, silence included (SDL_AUDIODRIVER=disk, SDL_DISKAUDIOFILE). The
// program opens signed 16-bit stereo at 44.1 kHz.
class DiskAudio {
 public:
  static constexpr int kBytesPerSecond = 44100 * 2 * 2;

  explicit DiskAudio(std::string file) : file_(std::move(file)) {}

  [[nodiscard]] const std::string& File() const { return file_; }
  // Bytes written so far: a mark to compare later sound with.
  [[nodiscard]] int64_t Size() const;
  // A sample louder than the quietest a person hears anywhere from byte `from` on.
  [[nodiscard]] bool SoundSince(int64_t from) const;
  // The last `length` of output was silent (and that much has been written).
  [[nodiscard]] bool QuietFor(std::chrono::milliseconds length) const;

 private:
  [[nodiscard]] bool Loud(int64_t from, int64_t to) const;

  std::string file_;
};

}  // namespace qm
