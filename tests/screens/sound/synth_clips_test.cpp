#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "screens/text/res.h"
#include "support/wav_data.h"

namespace qm {
namespace {

using test::WavData;

// A failed read is recorded with its reason but does not stop the test; the caller gets a default
// WavData and has to check for missing samples itself.
WavData Clip(const std::string& name) {
  std::string error;
  std::optional<WavData> wav =
      WavData::Read(std::string(QM_BINARY_DIR) + "/share/quillomar/music/" + name + ".wav", error);
  EXPECT_TRUE(wav) << name << ": " << error;
  return wav.value_or(WavData{});
}

// Largest magnitude in the half-open range [from, to), cut to the samples there are; an empty
// range gives 0. Widening to int first lets -32768 become 32768.
int Peak(const std::vector<int16_t>& s, size_t from, size_t to) {
  int peak = 0;
  for (size_t i = from; i < to && i < s.size(); ++i) peak = std::max(peak, std::abs(int{s[i]}));
  return peak;
}

// Fundamental by normalised autocorrelation: the first strong peak after the correlation has
// dipped below zero, refined by a parabola through its neighbours.
double Fundamental(const WavData& wav) {
  // Skips the first 10 ms and compares windows of 80 ms. At 44100 Hz the reads reach sample 4410,
  // so a clip must last just over 0.1 s.
  const size_t from = static_cast<size_t>(0.01 * wav.sampleRate);
  const size_t n = static_cast<size_t>(0.08 * wav.sampleRate);
  const auto x = [&](size_t i) { return static_cast<double>(wav.samples[from + i]); };
  const size_t minLag = static_cast<size_t>(wav.sampleRate / 5000);
  const size_t maxLag = static_cast<size_t>(wav.sampleRate / 100);
  // Two more than maxLag, so that r[lag + 1] exists when the search reaches maxLag.
  std::vector<double> r(maxLag + 2, 0);
  for (size_t lag = minLag; lag < maxLag + 2; ++lag) {
    double xy = 0, xx = 0, yy = 0;
    for (size_t i = 0; i < n; ++i) {
      xy += x(i) * x(i + lag);
      xx += x(i) * x(i);
      yy += x(i + lag) * x(i + lag);
    }
    // Dividing by the energy of both windows keeps a fading tone comparable with itself; the small
    // term avoids 0/0 on silence.
    r[lag] = xy / std::sqrt(xx * yy + 1e-9);
  }
  bool dipped = false;
  for (size_t lag = minLag + 1; lag <= maxLag; ++lag) {
    // At tiny lags a wave still resembles itself, so a peak counts only after this dip.
    if (r[lag] < 0) dipped = true;
    if (dipped && r[lag] > 0.5 && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1]) {
      const double a = r[lag - 1], b = r[lag], c = r[lag + 1];
      // For a = 0.8, b = 0.9, c = 0.86 the shift is -0.03 / -0.14, about 0.21; at lag 100 that
      // turns 441 Hz into about 440.1 Hz.
      const double shift = (a - 2 * b + c) != 0 ? 0.5 * (a - c) / (a - 2 * b + c) : 0;
      return wav.sampleRate / (static_cast<double>(lag) + shift);
    }
  }
  // No period found; the caller's lower limit of 150 Hz then fails.
  return 0;
}

TEST(SynthClips, EveryEffectHasAShortCleanClip) {
  for (const std::string& name : Res::ClipNames()) {
    SCOPED_TRACE(name);
    const WavData wav = Clip(name);
    ASSERT_FALSE(wav.samples.empty());
    EXPECT_EQ(wav.sampleRate, 44100);
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.bitsPerSample, 16);
    EXPECT_GT(wav.Seconds(), 0.03f);
    // The score ticks go on through the result's whole count-up.
    EXPECT_LT(wav.Seconds(), name == "sfx_score" ? 1.05f : 0.6f);
    const int peak = Peak(wav.samples, 0, wav.samples.size());
    EXPECT_LT(peak, 32767) << "reaches full scale";
    EXPECT_GT(peak, 4000) << "hardly audible";
    // No click at either end: it starts from silence and fades out to it.
    EXPECT_LT(std::abs(int{wav.samples.front()}), 200);
    // 220 samples at 44100 Hz. The limit follows the clip's own peak: a peak of 10000 allows less
    // than 200 here.
    const size_t tail = static_cast<size_t>(0.005 * wav.sampleRate);
    EXPECT_LT(Peak(wav.samples, wav.samples.size() - tail, wav.samples.size()), peak / 50);
  }
}

// Each step must be more than 5% above the last, a little less than a semitone: after 440 Hz the
// next has to exceed 462 Hz.
TEST(SynthClips, ChainStepsRiseInPitch) {
  double previous = 0;
  for (int step = 1; step <= Res::SFX_DOT_STEPS; ++step) {
    const std::string name = std::string(Res::SFX_DOT_HEAD) + std::to_string(step);
    const double f = Fundamental(Clip(name));
    EXPECT_GT(f, 150) << name;
    EXPECT_GT(f, previous * 1.05) << name << " is not higher than the step before (" << previous << " Hz)";
    previous = f;
  }
}

}  // namespace
}  // namespace qm
