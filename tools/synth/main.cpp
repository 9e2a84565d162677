// quillomar-synth OUTPUT_DIR: writes one WAV per sound effect of the game into OUTPUT_DIR.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "effect_catalogue.h"
#include "wav_file.h"

// Exits with 0 when every clip is written, 2 for wrong usage and 1 for the first directory or file
// error; clips written before that stay on disk.
int main(int argc, char** argv) {
  using qm::synth::EffectCatalogue;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  // An existing directory is no error here, though the call then returns false, so ec is what gets
  // tested.
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "quillomar-synth: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
    return 1;
  }
  constexpr float kFade = 0.04f;
  constexpr float kPeak = 0.5f;  // -6 dBFS: room for overlapping effects in the mixer
  // Each make call starts a new buffer with the same noise seed, so no clip depends on the order.
  for (const EffectCatalogue::Effect& effect : EffectCatalogue::All()) {
    const std::string path = (dir / (effect.name + ".wav")).string();
    std::string error;
    if (!qm::synth::WavFile::Write(path, effect.make().Finish(kFade, kPeak), qm::synth::SoundBuffer::kSampleRate,
                                   error)) {
      std::fprintf(stderr, "quillomar-synth: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
