#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qm {

// Short sound clips, loaded from a folder and played once each, any number at a time. The game
// reaches the current service through `Main()` and never sees the mixer behind it. When no sound
// device is open the service is silent: clips still load with their lengths, plays make no sound.
class AudioService {
 public:
  struct Clip {
    std::string name;  // file name without its extension
    int id = -1;
    float length = 0;  // seconds, from the clip's own data
  };

  // One play of a clip. Invalid when nothing was started (silent, unknown clip).
  struct Voice {
    int channel = -1;
    uint64_t serial = 0;
    [[nodiscard]] bool Valid() const { return channel >= 0; }
  };

  AudioService();
  virtual ~AudioService();
  AudioService(const AudioService&) = delete;
  AudioService& operator=(const AudioService&) = delete;

  // The service made last, until it goes; nullptr when there is none.
  static AudioService* Main() { return main_; }

  // Every clip of `folder`, in file-name order; files that cannot be read are logged and skipped.
  virtual std::vector<Clip> LoadFolder(const std::string& folder) = 0;
  // Starts clip `id` once at full volume.
  virtual Voice Play(int id) = 0;
  // False once the play has ended (or never started).
  [[nodiscard]] virtual bool IsPlaying(Voice voice) const = 0;
  // Cuts a play short; nothing when it has ended.
  virtual void Stop(Voice voice) = 0;
  [[nodiscard]] virtual bool Silent() const = 0;

 private:
  static inline AudioService* main_ = nullptr;
};

}  // namespace qm
