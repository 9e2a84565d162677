// A sound clip: the bytes as a .wav file in a clip folder, measured as the program measures its
// clips; a clip that is kept has a length that can be waited for.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/sdl/audio_output.h"

namespace {

const std::string& Folder() {
  static const std::string folder = [] {
    std::string name = (std::filesystem::temp_directory_path() / "qm_fuzz_wav_XXXXXX").string();
    if (!mkdtemp(name.data())) std::abort();
    return name;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qm::Log::SetEcho(false);
  {
    std::ofstream out(Folder() + "/clip.wav", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  qm::AudioOutput audio(qm::AudioOutput::Device::None);
  for (const qm::AudioService::Clip& clip : audio.LoadFolder(Folder()))
    if (!std::isfinite(clip.length) || clip.length < 0) __builtin_trap();
  qm::Log::Clear();
  return 0;
}
