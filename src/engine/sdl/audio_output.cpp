#include "engine/sdl/audio_output.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "engine/sdl/alsa_quiet.h"

namespace qm {
namespace {

constexpr int kRate = 44100;
constexpr int kOutputChannels = 2;
constexpr int kBufferFrames = 1024;  // about 23 ms of latency

bool IsWav(const std::filesystem::path& p) {
  std::string ext = p.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".wav";
}

// Seconds of sound in a WAV file, from its own format and data size; negative when unreadable.
float WavLength(const std::string& path, std::string& error) {
  SDL_AudioSpec spec{};
  Uint8* data = nullptr;
  Uint32 bytes = 0;
  if (!SDL_LoadWAV(path.c_str(), &spec, &data, &bytes)) {
    error = SDL_GetError();
    return -1;
  }
  SDL_FreeWAV(data);
  const int frameBytes = spec.channels * static_cast<int>(SDL_AUDIO_BITSIZE(spec.format)) / 8;
  if (spec.freq <= 0 || frameBytes <= 0) {
    error = "no sample rate or sample size";
    return -1;
  }
  return static_cast<float>(static_cast<double>(bytes) / frameBytes / spec.freq);
}

}  // namespace

AudioOutput::AudioOutput(bool openDevice) {
  if (!openDevice) {
    Log::Info("sound: no device wanted, effects are silent");
    return;
  }
  AlsaQuiet::Install();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("sound: no audio (") + SDL_GetError() + "), effects are silent");
    return;
  }
  subsystem_ = true;
  if (Mix_OpenAudio(kRate, MIX_DEFAULT_FORMAT, kOutputChannels, kBufferFrames) != 0) {
    Log::Warning(std::string("sound: no sound device (") + Mix_GetError() + "), effects are silent");
    return;
  }
  open_ = true;
  serials_.assign(static_cast<size_t>(Mix_AllocateChannels(kFirstChannels)), 0);
  Log::Info(std::string("sound: playing through ") + SDL_GetCurrentAudioDriver());
}

AudioOutput::~AudioOutput() {
  if (open_) Mix_HaltChannel(-1);
  for (Mix_Chunk* c : chunks_)
    if (c) Mix_FreeChunk(c);
  if (open_) Mix_CloseAudio();
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::vector<AudioService::Clip> AudioOutput::LoadFolder(const std::string& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && IsWav(it->path())) files.push_back(it->path());
  if (ec) {
    Log::Error("sound: cannot read the clip folder " + folder + ": " + ec.message());
    return {};
  }
  std::sort(files.begin(), files.end());

  std::vector<Clip> clips;
  for (const std::filesystem::path& file : files) {
    const std::string path = file.string();
    std::string error;
    const float length = WavLength(path, error);
    if (length < 0) {
      Log::Error("sound: bad clip " + path + ": " + error);
      continue;
    }
    Mix_Chunk* chunk = nullptr;
    if (open_) {
      chunk = Mix_LoadWAV(path.c_str());
      if (!chunk) {
        Log::Error("sound: bad clip " + path + ": " + Mix_GetError());
        continue;
      }
    }
    chunks_.push_back(chunk);
    clips.push_back({file.stem().string(), static_cast<int>(chunks_.size()) - 1, length});
  }
  return clips;
}

bool AudioOutput::GrowChannels() {
  const int have = Channels();
  if (have >= kMaxChannels) return false;
  const int now = Mix_AllocateChannels(std::min(kMaxChannels, have * 2));
  serials_.resize(static_cast<size_t>(now), 0);
  return now > have;
}

AudioService::Voice AudioOutput::Play(int id) {
  if (!open_ || id < 0 || static_cast<size_t>(id) >= chunks_.size()) return {};
  Mix_Chunk* chunk = chunks_[static_cast<size_t>(id)];
  int channel = Mix_PlayChannel(-1, chunk, 0);
  while (channel < 0 && Mix_Playing(-1) >= Channels() && GrowChannels()) channel = Mix_PlayChannel(-1, chunk, 0);
  if (channel < 0) {
    if (!warnedFull_) Log::Warning(std::string("sound: a clip could not start: ") + Mix_GetError());
    warnedFull_ = true;
    return {};
  }
  const uint64_t serial = nextSerial_++;
  serials_[static_cast<size_t>(channel)] = serial;
  return {channel, serial};
}

bool AudioOutput::IsPlaying(Voice voice) const {
  if (!open_ || !voice.Valid() || voice.channel >= Channels()) return false;
  return serials_[static_cast<size_t>(voice.channel)] == voice.serial && Mix_Playing(voice.channel) != 0;
}

void AudioOutput::Stop(Voice voice) {
  if (IsPlaying(voice)) Mix_HaltChannel(voice.channel);
}

}  // namespace qm
