/*
 * Judges what a program played by scanning 16-bit samples in the growing audio file for one beyond
 * a threshold in either direction.
 */
#include "desktop/disk_audio.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace qm {
namespace {

// About -60 dB of full scale.
constexpr int kAudible = 32;

}  // namespace

int64_t DiskAudio::Size() const {
  // A file that does not exist yet counts as zero bytes.
  std::error_code error;
  const auto size = std::filesystem::file_size(file_, error);
  return error ? 0 : static_cast<int64_t>(size);
}

bool DiskAudio::Loud(int64_t from, int64_t to) const {
  std::ifstream in(file_, std::ios::binary);
  // Samples are two bytes, so an odd start steps back to a sample's first byte: 1001 becomes 1000.
  from &= ~int64_t{1};
  in.seekg(from);
  std::vector<char> bytes(static_cast<size_t>(std::max<int64_t>(0, to - from)));
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  const auto got = static_cast<size_t>(in.gcount());
  for (size_t i = 0; i + 1 < got; i += 2) {
    const auto sample = static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned char>(bytes[i])) |
                                             static_cast<uint16_t>(static_cast<unsigned char>(bytes[i + 1]) << 8U));
    if (std::abs(static_cast<int>(sample)) > kAudible) return true;
  }
  return false;
}

bool DiskAudio::SoundSince(int64_t from) const { return Loud(from, Size()); }

bool DiskAudio::QuietFor(std::chrono::milliseconds length) const {
  // 300 ms is 176400 * 300 / 1000 = 52920 bytes; a file shorter than that is not yet called quiet.
  const int64_t span = kBytesPerSecond * length.count() / 1000;
  const int64_t end = Size();
  return end >= span && !Loud(end - span, end);
}

}  // namespace qm
