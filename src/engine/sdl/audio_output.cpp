/*
 * Plays WAV clips through SDL_mixer and measures their length even when there is no device.
 * LoadFolder grows chunks_, names_ and paths_ in step, so a clip id indexes all three; a clip
 * listed before the device opens has a null chunk until OpenDevice loads it from its path. Play
 * takes a channel and stamps it with a new serial, by which IsPlaying and Stop tell a current
 * Voice from a stale one. The mixer's thread comes in through OnMix, which shares slots_ and
 * heard_ with the other methods under mixMutex_.
 */
#include "engine/sdl/audio_output.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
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
  // The unsigned parameter matters: tolower is undefined for a negative char.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".wav";
}

// Reads a little-endian number whatever the machine's own byte order: 44 AC 00 00 (hex) gives
// 0xAC44, which is 44100.
uint32_t Le(const unsigned char* p, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

// Seconds of sound in a WAV file of plain samples, from its header alone: the format chunk and
// the size of the data chunk (what the file really holds of it, when cut short). kOtherCoding
// when the file is a WAV of another coding, -1 when it is no WAV or one of another coding cut short.
constexpr float kOtherCoding = -2;
// Walks the chunks in file order, so the format chunk has to come before the data. With 4-byte
// frames at 44100 a second, 176400 bytes are 44100 frames, or 1 second. The error text is set only
// when -1 is returned.
float PcmWavLength(const std::string& path, std::string& error) {
  constexpr uint32_t kPcm = 1, kFloat = 3, kExtensible = 0xFFFE;
  std::ifstream in(path, std::ios::binary);
  unsigned char riff[12];
  if (!in.read(reinterpret_cast<char*>(riff), sizeof riff) || std::memcmp(riff, "RIFF", 4) != 0 ||
      std::memcmp(riff + 8, "WAVE", 4) != 0) {
    error = "not a RIFF WAVE file";
    return -1;
  }
  uint32_t rate = 0, blockAlign = 0, coding = 0;
  bool format = false;
  for (unsigned char head[8]; in.read(reinterpret_cast<char*>(head), sizeof head);) {
    const uint32_t size = Le(head + 4, 4);
    if (std::memcmp(head, "fmt ", 4) == 0) {
      unsigned char fmt[16];
      if (size < sizeof fmt || !in.read(reinterpret_cast<char*>(fmt), sizeof fmt)) break;
      coding = Le(fmt, 2);
      rate = Le(fmt + 4, 4);
      blockAlign = Le(fmt + 12, 2);
      format = true;
      // Skips what is left of a longer format chunk, plus the pad byte that follows an odd size: a
      // size of 18 skips 2 bytes.
      in.seekg(static_cast<std::streamoff>(size - sizeof fmt + (size & 1)), std::ios::cur);
      continue;
    }
    if (std::memcmp(head, "data", 4) == 0) {
      if (!format || rate == 0 || blockAlign == 0) break;
      const std::streamoff start = in.tellg();
      in.seekg(0, std::ios::end);
      const auto held = static_cast<uint64_t>(std::max<std::streamoff>(0, in.tellg() - start));
      if (coding != kPcm && coding != kFloat && coding != kExtensible) {
        // Its decoder takes the chunk's size on trust and would ask for that much memory.
        if (size <= held) return kOtherCoding;
        error = "the data chunk claims " + std::to_string(size) + " bytes and the file holds " + std::to_string(held);
        return -1;
      }
      const uint64_t bytes = std::min<uint64_t>(size, held);
      const uint64_t frames = bytes / blockAlign;  // whole frames only
      return static_cast<float>(static_cast<double>(frames) / rate);
    }
    in.seekg(static_cast<std::streamoff>(size) + (size & 1), std::ios::cur);
  }
  error = format ? "no sample data" : "no format chunk";
  return -1;
}

// Seconds of sound in a WAV file, from its own format and data size; negative when unreadable.
// Plain samples are measured from the header; other codings are decoded to be measured.
float WavLength(const std::string& path, std::string& error) {
  // Comparing floats exactly works here because the marker is returned as the very same constant.
  // A -1 also leaves here, with its error already set.
  if (const float length = PcmWavLength(path, error); length != kOtherCoding) return length;
  SDL_AudioSpec spec{};
  Uint8* data = nullptr;
  Uint32 bytes = 0;
  if (!SDL_LoadWAV(path.c_str(), &spec, &data, &bytes)) {
    error = SDL_GetError();
    return -1;
  }
  SDL_FreeWAV(data);
  // The byte count is that of the decoded samples, and so is this frame size: two channels of 16
  // bits make 4 bytes.
  const int frameBytes = spec.channels * static_cast<int>(SDL_AUDIO_BITSIZE(spec.format)) / 8;
  if (spec.freq <= 0 || frameBytes <= 0) {
    error = "no sample rate or sample size";
    return -1;
  }
  return static_cast<float>(static_cast<double>(bytes) / frameBytes / spec.freq);
}

}  // namespace

// With Device::None wanted_ stays false, which turns a later OpenDevice into a no-op.
AudioOutput::AudioOutput(Device device) {
  if (device == Device::None) {
    Log::Info("sound: not used in this run");
    return;
  }
  wanted_ = true;
  if (device == Device::Now) OpenDevice();
}

void AudioOutput::OpenDevice() {
  if (!wanted_) return;
  // Cleared before the attempt, so a failure is not tried again.
  wanted_ = false;
  AlsaQuiet::Install();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("sound: the sound system could not start (") + SDL_GetError() +
                 "); the game plays without sound");
    return;
  }
  subsystem_ = true;
  if (Mix_OpenAudio(kRate, MIX_DEFAULT_FORMAT, kOutputChannels, kBufferFrames) != 0) {
    Log::Warning(std::string("sound: no sound device could be opened (") + Mix_GetError() +
                 "); the game plays without sound");
    // Kept, the audio subsystem would go on looking for a sound card every second.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
    return;
  }
  open_ = true;
  awake_ = true;
  lastSound_ = std::chrono::steady_clock::now();
  // Serials handed out start at 1, so 0 marks a channel without a play. The size of this vector is
  // what Channels() reports.
  serials_.assign(static_cast<size_t>(Mix_AllocateChannels(kFirstChannels)), 0);
  slots_.assign(serials_.size(), Slot{});
  Log::Info(std::string("sound: playing through ") + SDL_GetCurrentAudioDriver());
  for (size_t id = 0; id < chunks_.size(); ++id) {
    chunks_[id] = Mix_LoadWAV(paths_[id].c_str());
    // A clip that fails to load keeps its null entry, so the ids already handed out stay right;
    // Play refuses it.
    if (!chunks_[id]) Log::Error("sound: bad clip " + paths_[id] + ": " + Mix_GetError() + "; it stays silent");
  }
}

bool AudioOutput::Wake() {
  if (awake_) return true;
  if (Mix_OpenAudio(kRate, MIX_DEFAULT_FORMAT, kOutputChannels, kBufferFrames) != 0) {
    Log::Warning(std::string("sound: the sound device cannot be opened again (") + Mix_GetError() +
                 "), effects are silent");
    // From now on Play returns early, and the device is not tried or warned about again.
    open_ = false;
    return false;
  }
  awake_ = true;
  // Closing the mixer gave up its channels, so the count reached before is asked for again.
  // Zeroing the serials makes every Voice from before the rest stale.
  Mix_AllocateChannels(Channels());
  std::fill(serials_.begin(), serials_.end(), 0);
  return true;
}

// After 2 seconds of quiet this returns 3, the time the caller may wait before the device could be
// let go.
double AudioOutput::Rest() {
  if (!awake_) return std::numeric_limits<double>::infinity();
  const auto now = std::chrono::steady_clock::now();
  if (Mix_Playing(-1) > 0) lastSound_ = now;
  const double quiet = std::chrono::duration<double>(now - lastSound_).count();
  if (quiet < kRestSeconds) return kRestSeconds - quiet;
  // Clips stay loaded: they are already in the device's format, which opening again keeps.
  Mix_CloseAudio();
  awake_ = false;
  return std::numeric_limits<double>::infinity();
}

// Channels are halted before their chunks are freed, so none is mixed from released memory; the
// subsystem goes last, after the device that runs on it.
AudioOutput::~AudioOutput() {
  if (awake_) Mix_HaltChannel(-1);
  for (Mix_Chunk* c : chunks_)
    if (c) Mix_FreeChunk(c);
  if (awake_) Mix_CloseAudio();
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
  // Directory order is unspecified; sorting gives the same files the same ids in each run.
  std::sort(files.begin(), files.end());

  std::vector<Clip> clips;
  for (const std::filesystem::path& file : files) {
    const std::string path = file.string();
    std::string error;
    const float length = WavLength(path, error);
    if (length < 0) {
      Log::Error("sound: bad clip " + path + ": " + error);
      // A skipped file takes no id, so ids stay without gaps.
      continue;
    }
    Mix_Chunk* chunk = nullptr;
    if (open_ && Wake()) {
      chunk = Mix_LoadWAV(path.c_str());
      if (!chunk) {
        Log::Error("sound: bad clip " + path + ": " + Mix_GetError());
        continue;
      }
    }
    chunks_.push_back(chunk);
    names_.push_back(file.stem().string());
    paths_.push_back(path);
    clips.push_back({file.stem().string(), static_cast<int>(chunks_.size()) - 1, length});
  }
  return clips;
}

// Doubles the channels, 16 to 32 and so on up to 256. The lock covers the resize of slots_ because
// OnMix may be reading it while its memory moves.
bool AudioOutput::GrowChannels() {
  const int have = Channels();
  if (have >= kMaxChannels) return false;
  const int now = Mix_AllocateChannels(std::min(kMaxChannels, have * 2));
  serials_.resize(static_cast<size_t>(now), 0);
  const std::lock_guard<std::mutex> lock(mixMutex_);
  slots_.resize(static_cast<size_t>(now));
  return now > have;
}

int AudioOutput::FreeChannel() {
  for (int c = 0; c < Channels(); ++c)
    if (Mix_Playing(c) == 0) return c;
  const int have = Channels();
  // The old count is the index of the first new channel: growing from 16 to 32 hands out 16.
  return GrowChannels() ? have : -1;
}

void AudioOutput::OnMix(int channel, void* stream, int bytes, void* self) {
  // Signed samples: silence is all zero bytes.
  const auto* data = static_cast<const unsigned char*>(stream);
  if (std::all_of(data, data + std::max(bytes, 0), [](unsigned char b) { return b == 0; })) return;
  auto* out = static_cast<AudioOutput*>(self);
  const std::lock_guard<std::mutex> lock(out->mixMutex_);
  if (channel < 0 || static_cast<size_t>(channel) >= out->slots_.size()) return;
  Slot& slot = out->slots_[static_cast<size_t>(channel)];
  if (slot.heard || slot.clip < 0) return;
  slot.heard = true;
  // Stored as a copy, since the slot is overwritten when the channel takes its next play.
  out->heard_.push_back(slot);
}

// An empty Voice comes back when there is no device, the id is out of range, the clip did not load
// or no channel could start it.
AudioService::Voice AudioOutput::Play(int id) {
  if (!open_ || id < 0 || static_cast<size_t>(id) >= chunks_.size() || !chunks_[static_cast<size_t>(id)]) return {};
  if (!Wake()) return {};
  lastSound_ = std::chrono::steady_clock::now();
  const int channel = FreeChannel();
  const uint64_t serial = nextSerial_++;
  if (channel >= 0) {
    {
      // The lock ends before the mixer is called: those calls wait for the audio lock that OnMix
      // runs under, so holding both could deadlock.
      const std::lock_guard<std::mutex> lock(mixMutex_);
      slots_[static_cast<size_t>(channel)] = {serial, id, false};
    }
    // Registered before the play starts, so its very first buffer is seen; the mixer drops the
    // watch itself when the channel ends.
    Mix_UnregisterAllEffects(channel);
    Mix_RegisterEffect(channel, &AudioOutput::OnMix, nullptr, this);
  }
  if (channel < 0 || Mix_PlayChannel(channel, chunks_[static_cast<size_t>(id)], 0) < 0) {
    // Warned once only, so a busy spell does not flood the log.
    if (!warnedFull_) Log::Warning(std::string("sound: a clip could not start: ") + Mix_GetError());
    warnedFull_ = true;
    return {};
  }
  serials_[static_cast<size_t>(channel)] = serial;
  return {channel, serial};
}

std::vector<std::string> AudioOutput::Heard() const {
  std::vector<Slot> heard;
  {
    const std::lock_guard<std::mutex> lock(mixMutex_);
    heard = heard_;
  }
  // Plays are recorded in the order they were first mixed; the rising serials bring back the order
  // in which they were started.
  std::sort(heard.begin(), heard.end(), [](const Slot& a, const Slot& b) { return a.serial < b.serial; });
  std::vector<std::string> names;
  names.reserve(heard.size());
  for (const Slot& s : heard) names.push_back(names_[static_cast<size_t>(s.clip)]);
  return names;
}

// If a Voice holds channel 3 with serial 7 and that channel now carries serial 9, the old play is
// over, although the channel is sounding.
bool AudioOutput::IsPlaying(Voice voice) const {
  if (!awake_ || !voice.Valid() || voice.channel >= Channels()) return false;
  return serials_[static_cast<size_t>(voice.channel)] == voice.serial && Mix_Playing(voice.channel) != 0;
}

void AudioOutput::Stop(Voice voice) {
  // The check keeps a stale Voice from cutting off a later play on the same channel.
  if (IsPlaying(voice)) Mix_HaltChannel(voice.channel);
}

}  // namespace qm
