/*
 * Reads and writes 16-bit PCM WAV files byte by byte, with no audio library. Read takes the whole
 * file into memory, checks the RIFF header, then walks the chunks until the data chunk gives the
 * samples. WriteTone builds a file in the same layout, using Put where Read uses Get.
 */
#include "support/wav_data.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace qm::test {
namespace {

// Little-endian, taken from the highest byte down: 44 AC 00 00 gives 0xAC44, which is 44100. There
// is no bounds check, so callers must know the bytes exist.
uint32_t Get(const std::vector<unsigned char>& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<size_t>(i)];
  return v;
}

void Put(std::vector<unsigned char>& b, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b.push_back(static_cast<unsigned char>((v >> (8 * i)) & 0xff));
}

bool Tag(const std::vector<unsigned char>& b, size_t at, const char* tag) {
  return at + 4 <= b.size() && std::memcmp(b.data() + at, tag, 4) == 0;
}

}  // namespace

std::optional<WavData> WavData::Read(const std::string& path, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "missing";
    return std::nullopt;
  }
  const std::vector<unsigned char> b((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (!Tag(b, 0, "RIFF") || !Tag(b, 8, "WAVE")) {
    error = "not RIFF/WAVE";
    return std::nullopt;
  }
  // The two tags matched, so at least 12 bytes are there. The RIFF size leaves out its own 8-byte
  // header.
  if (Get(b, 4, 4) + 8 != b.size()) {
    error = "RIFF size does not match the file";
    return std::nullopt;
  }
  WavData wav;
  bool haveFormat = false;
  for (size_t at = 12; at + 8 <= b.size();) {
    const size_t size = Get(b, at + 4, 4);
    const size_t body = at + 8;
    if (body + size > b.size()) {
      error = "chunk runs past the end";
      return std::nullopt;
    }
    if (Tag(b, at, "fmt ")) {
      // The size test comes first, as the fields read below reach 16 bytes into the chunk.
      if (size < 16 || Get(b, body, 2) != 1) {
        error = "not PCM";
        return std::nullopt;
      }
      wav.channels = static_cast<int>(Get(b, body + 2, 2));
      wav.sampleRate = static_cast<int>(Get(b, body + 4, 4));
      wav.bitsPerSample = static_cast<int>(Get(b, body + 14, 2));
      const uint32_t blockAlign = Get(b, body + 12, 2);
      // The derived fields must agree: 16-bit stereo at 44100 Hz needs a block of 4 bytes and
      // 176400 bytes per second.
      if (wav.bitsPerSample != 16 || wav.channels < 1 || blockAlign != static_cast<uint32_t>(wav.channels) * 2 ||
          Get(b, body + 8, 4) != static_cast<uint32_t>(wav.sampleRate) * blockAlign) {
        error = "inconsistent format chunk";
        return std::nullopt;
      }
      haveFormat = true;
    } else if (Tag(b, at, "data")) {
      if (!haveFormat) {
        error = "data before format";
        return std::nullopt;
      }
      // The cast brings back the sign, so 0xFFFF becomes -1. An odd last byte is dropped.
      for (size_t i = 0; i + 1 < size; i += 2) wav.samples.push_back(static_cast<int16_t>(Get(b, body + i, 2)));
      return wav;
    }
    // Chunks start on even offsets: a body of 5 bytes is followed by one padding byte that its
    // size does not count.
    at = body + size + (size & 1);
  }
  error = "no data chunk";
  return std::nullopt;
}

void WavData::WriteTone(const std::string& path, float seconds, int sampleRate, int channels) {
  const auto frames = static_cast<uint32_t>(std::lround(seconds * static_cast<float>(sampleRate)));
  const auto ch = static_cast<uint32_t>(channels);
  const auto rate = static_cast<uint32_t>(sampleRate);
  const uint32_t dataBytes = frames * ch * 2;
  std::vector<unsigned char> b;
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  // 36 is WAVE (4), the whole format chunk (8 + 16) and the data chunk's header (8). Half a second
  // of mono at 44100 Hz has 44100 data bytes, so 44136 is written and the file is 44144 bytes
  // long.
  Put(b, 36 + dataBytes, 4);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put(b, 16, 4);
  Put(b, 1, 2);
  Put(b, ch, 2);
  Put(b, rate, 4);
  Put(b, rate * ch * 2, 4);
  Put(b, ch * 2, 2);
  Put(b, 16, 2);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  Put(b, dataBytes, 4);
  for (uint32_t i = 0; i < frames; ++i) {
    const double v = 8000 * std::sin(2 * 3.14159265358979 * 440 * i / sampleRate);
    // Every channel gets the same sample, interleaved frame by frame.
    for (uint32_t c = 0; c < ch; ++c) Put(b, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v))), 2);
  }
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

}  // namespace qm::test
