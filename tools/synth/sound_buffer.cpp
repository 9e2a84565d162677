/*
 * Synthesises voices sample by sample into a mix whose length is fixed at construction. The Add
 * methods sum into that mix, so voices may overlap, and whatever runs past the end is cut off.
 * Whooshes and clicks draw from one noise state, so the order in which they are added affects the
 * samples. Finish works on a copy and leaves the mix as it was.
 */
#include "sound_buffer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qm::synth {
namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

size_t ToSample(float seconds) {
  return seconds <= 0 ? 0 : static_cast<size_t>(std::lround(seconds * SoundBuffer::kSampleRate));
}

// Raised-cosine onset: no click at the start of a voice.
float Onset(float t, float attack) {
  if (attack <= 0 || t >= attack) return 1;
  return 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * t / attack);
}

}  // namespace

SoundBuffer::SoundBuffer(float seconds) : mix_(ToSample(seconds), 0.0f) {}

void SoundBuffer::AddTone(float start, float frequency, float amplitude, float decay,
                          const std::vector<float>& partials, float attack) {
  const float nyquist = kSampleRate / 2.0f;
  for (size_t i = ToSample(start); i < mix_.size(); ++i) {
    const float t = static_cast<float>(i - ToSample(start)) / kSampleRate;
    float v = 0;
    for (size_t h = 0; h < partials.size(); ++h) {
      const float n = static_cast<float>(h + 1);
      // Stops short of the Nyquist limit, at 19845 Hz, to avoid aliasing: a 4000 Hz tone keeps
      // harmonics 1 to 4 and drops the fifth at 20000.
      if (frequency * n >= nyquist * 0.9f) break;
      // Harmonic n decays n^0.7 times faster: with a decay of 0.11 s, the fourth has a time
      // constant of about 0.042 s.
      v += partials[h] * std::exp(-t * std::pow(n, 0.7f) / decay) * std::sin(kTwoPi * frequency * n * t);
    }
    mix_[i] += amplitude * Onset(t, attack) * v;
  }
}

void SoundBuffer::AddWhoosh(float start, float length, float fromHz, float toHz, float amplitude) {
  const size_t first = ToSample(start);
  const size_t count = ToSample(length);
  // Chamberlin state-variable filter, band-pass output, centre swept per sample.
  float low = 0;
  float band = 0;
  constexpr float kDamping = 0.7f;
  for (size_t k = 0; k < count && first + k < mix_.size(); ++k) {
    const float x = static_cast<float>(k) / static_cast<float>(count);
    // The glide is geometric, even in pitch, so both frequencies must be positive. From 700 to
    // 2600 Hz the midpoint is about 1349 Hz.
    const float centre = fromHz * std::pow(toHz / fromHz, x);
    const float f = 2 * std::sin(std::numbers::pi_v<float> * centre / kSampleRate);
    const float high = Noise() - low - kDamping * band;
    // The update order matters: high uses the previous low and band, while low uses the band just
    // computed.
    band += f * high;
    low += f * band;
    const float swell = std::sin(std::numbers::pi_v<float> * x);
    mix_[first + k] += amplitude * swell * swell * band;
  }
}

void SoundBuffer::AddClick(float start, float length, float amplitude) {
  const size_t first = ToSample(start);
  const size_t count = std::max<size_t>(1, ToSample(length));
  for (size_t k = 0; k < count && first + k < mix_.size(); ++k) {
    const float x = static_cast<float>(k) / static_cast<float>(count);
    const float t = static_cast<float>(k) / kSampleRate;
    mix_[first + k] += amplitude * Onset(t, 0.0003f) * (1 - x) * (1 - x) * Noise();
  }
}

// A xorshift generator scaled to -1 .. 1. The state must never be zero, or it would stay zero.
float SoundBuffer::Noise() {
  noiseState_ ^= noiseState_ << 13;
  noiseState_ ^= noiseState_ >> 17;
  noiseState_ ^= noiseState_ << 5;
  return static_cast<float>(noiseState_) / 2147483648.0f - 1.0f;
}

std::vector<int16_t> SoundBuffer::Finish(float fade, float peak) const {
  std::vector<float> out = mix_;
  const size_t fadeCount = std::min(out.size(), ToSample(fade));
  for (size_t k = 0; k < fadeCount; ++k) {
    const float x = static_cast<float>(k + 1) / static_cast<float>(fadeCount);  // 1/n .. 1
    out[out.size() - fadeCount + k] *= 0.5f + 0.5f * std::cos(std::numbers::pi_v<float> * x);
  }
  // Measured after the fade, so the peak applies to what is actually output. A silent mix gets
  // gain 0 instead of a division by zero.
  float loudest = 0;
  for (float v : out) loudest = std::max(loudest, std::fabs(v));
  const float gain = loudest > 0 ? peak / loudest : 0;
  std::vector<int16_t> pcm(out.size());
  for (size_t i = 0; i < out.size(); ++i)
    pcm[i] = static_cast<int16_t>(std::lround(std::clamp(out[i] * gain, -1.0f, 1.0f) * 32767.0f));
  return pcm;
}

}  // namespace qm::synth
