/*
 * Builds the complete file image in memory, header first and samples after, then writes it in one
 * go. The Put helpers append bytes lowest first, which fixes the byte order without regard to the
 * host.
 */
#include "wav_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace qm::synth {
namespace {

// WAV is little-endian whatever the host is.
void Put16(std::vector<unsigned char>& out, uint32_t v) {
  out.push_back(static_cast<unsigned char>(v & 0xff));
  out.push_back(static_cast<unsigned char>((v >> 8) & 0xff));
}

void Put32(std::vector<unsigned char>& out, uint32_t v) {
  Put16(out, v & 0xffff);
  Put16(out, v >> 16);
}

// The array parameter accepts only four-character literals; the terminating zero is not copied.
void PutTag(std::vector<unsigned char>& out, const char (&tag)[5]) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

bool WavFile::Write(const std::string& path, const std::vector<int16_t>& samples, int sampleRate, std::string& error) {
  constexpr uint32_t kChannels = 1;
  constexpr uint32_t kBytesPerSample = 2;
  const auto dataBytes = static_cast<uint32_t>(samples.size() * kBytesPerSample);
  const auto rate = static_cast<uint32_t>(sampleRate);

  std::vector<unsigned char> bytes;
  bytes.reserve(44 + dataBytes);
  PutTag(bytes, "RIFF");
  // Counts everything after this field: the 44-byte header less its first 8 bytes, plus the data.
  // For 3087 samples that is 36 + 6174 = 6210.
  Put32(bytes, 36 + dataBytes);
  PutTag(bytes, "WAVE");
  PutTag(bytes, "fmt ");
  Put32(bytes, 16);  // PCM format chunk size
  Put16(bytes, 1);   // PCM
  Put16(bytes, kChannels);
  Put32(bytes, rate);
  Put32(bytes, rate * kChannels * kBytesPerSample);
  Put16(bytes, kChannels * kBytesPerSample);
  Put16(bytes, kBytesPerSample * 8);
  PutTag(bytes, "data");
  Put32(bytes, dataBytes);
  for (int16_t s : samples) Put16(bytes, static_cast<uint16_t>(s));

  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) {
    error = "cannot create " + path + ": " + std::strerror(errno);
    return false;
  }
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes buffered bytes, so a late failure such as a full disk shows up in the check
  // below.
  file.close();
  if (!file) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace qm::synth
