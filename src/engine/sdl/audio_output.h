#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "engine/services/audio_service.h"

struct Mix_Chunk;

namespace qm {

// Sound on SDL_mixer. The device is opened once, at construction or, for a window that should
// show before the sound card has been looked for (that can take a tenth of a second), later by
// OpenDevice, which then loads the clips listed so far (after a quiet spell it is let go, and
// the next play opens it again); when there is none (or it is not wanted,
// as offscreen) the output is silent but still reads every clip's length from its WAV data. Each play takes a free
// mixing channel; when all are busy more are allocated. The mixer reports back which plays it has actually mixed into
// the output (Heard), so what reaches the device can be told from what was merely asked for.
class AudioOutput final : public AudioService {
 public:
  static constexpr int kFirstChannels = 16;
  static constexpr int kMaxChannels = 256;

  enum class Device { None, Now, Later };

  explicit AudioOutput(bool openDevice) : AudioOutput(openDevice ? Device::Now : Device::None) {}
  explicit AudioOutput(Device device);
  ~AudioOutput() override;

  std::vector<Clip> LoadFolder(const std::string& folder) override;
  Voice Play(int id) override;
  bool IsPlaying(Voice voice) const override;
  void Stop(Voice voice) override;
  bool Silent() const override { return !open_; }

  // Opens the device asked for Later (once; nothing otherwise) and loads the clips listed so far.
  void OpenDevice();

  // Seconds of quiet after which the device is let go: its mixing thread wakes many times a
  // second even for silence. The next play opens it again.
  static constexpr double kRestSeconds = 5;
  // Lets the device go once nothing has played for kRestSeconds; the seconds until it will
  // (infinity when it is not open). Called every frame.
  double Rest();
  // The device found and let go for now.
  [[nodiscard]] bool Resting() const { return open_ && !awake_; }

  // Mixing channels allocated so far (0 when silent).
  int Channels() const { return static_cast<int>(serials_.size()); }
  // The clip names of the plays whose sound the mixer has taken into the output, in the order
  // they were started (empty when silent).
  std::vector<std::string> Heard() const;

 private:
  // What a channel is playing, as the mixer thread sees it.
  struct Slot {
    uint64_t serial = 0;
    int clip = -1;
    bool heard = false;
  };

  // Called by the mixer with each buffer of a channel's sound.
  static void OnMix(int channel, void* stream, int bytes, void* self);
  // Opens the device (again), with the channels allocated so far; false when it cannot.
  bool Wake();
  bool GrowChannels();
  int FreeChannel();

  std::vector<Mix_Chunk*> chunks_;  // by clip id; nullptr when silent
  std::vector<uint64_t> serials_;   // by channel: the play it holds now
  std::vector<std::string> names_;  // by clip id
  std::vector<std::string> paths_;  // by clip id
  // Shared with the mixer's thread.
  mutable std::mutex mixMutex_;
  std::vector<Slot> slots_;  // by channel
  std::vector<Slot> heard_;  // in the order they were first mixed
  uint64_t nextSerial_ = 1;
  bool wanted_ = false;  // a device asked for and not yet looked for
  bool subsystem_ = false;
  bool open_ = false;   // a device was found: plays are heard
  bool awake_ = false;  // and is open now
  std::chrono::steady_clock::time_point lastSound_{};
  bool warnedFull_ = false;
};

}  // namespace qm
