#pragma once

#include <cstdint>
#include <vector>

namespace qm::synth {

// A mono mix in floating point that voices are added into, then finished into 16-bit PCM with a
// gentle fade-out and a fixed peak level (headroom left for several effects sounding at once).
class SoundBuffer {
 public:
  static constexpr int kSampleRate = 44100;

  explicit SoundBuffer(float seconds);

  float Seconds() const { return static_cast<float>(mix_.size()) / kSampleRate; }

  // A plucked or struck tone: harmonics `partials` (amplitude of harmonic 1, 2, ...) with a quick
  // attack and an exponential decay of time constant `decay` seconds; higher harmonics die sooner.
  void AddTone(float start, float frequency, float amplitude, float decay, const std::vector<float>& partials,
               float attack = 0.004f);
  // Band-passed noise whose centre glides from `fromHz` to `toHz`, shaped by a smooth swell.
  void AddWhoosh(float start, float length, float fromHz, float toHz, float amplitude);
  // A very short noise burst, the transient of a click (eased in over a few samples).
  void AddClick(float start, float length, float amplitude);

  // Fades the last `fade` seconds out and scales the loudest sample to `peak` (of full scale).
  std::vector<int16_t> Finish(float fade, float peak) const;

 private:
  // A fixed-seed generator: every build writes the same clips.
  float Noise();

  std::vector<float> mix_;
  uint32_t noiseState_ = 0x9e3779b9u;
};

}  // namespace qm::synth
