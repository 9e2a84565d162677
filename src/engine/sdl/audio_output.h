#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/services/audio_service.h"

struct Mix_Chunk;

namespace qm {

// Sound on SDL_mixer. The device is opened once at construction; when there is none (or it is
// not wanted, as offscreen) the output is silent but still reads every clip's length from its
// WAV data. Each play takes a free mixing channel; when all are busy more are allocated.
class AudioOutput final : public AudioService {
 public:
  static constexpr int kFirstChannels = 16;
  static constexpr int kMaxChannels = 256;

  explicit AudioOutput(bool openDevice);
  ~AudioOutput() override;

  std::vector<Clip> LoadFolder(const std::string& folder) override;
  Voice Play(int id) override;
  bool IsPlaying(Voice voice) const override;
  void Stop(Voice voice) override;
  bool Silent() const override { return !open_; }

  // Mixing channels allocated so far (0 when silent).
  int Channels() const { return static_cast<int>(serials_.size()); }

 private:
  bool GrowChannels();

  std::vector<Mix_Chunk*> chunks_;  // by clip id; nullptr when silent
  std::vector<uint64_t> serials_;   // by channel: the play it holds now
  uint64_t nextSerial_ = 1;
  bool subsystem_ = false;
  bool open_ = false;
  bool warnedFull_ = false;
};

}  // namespace qm
