/*
 * Holds the recipes for the game's sound effects, each building a SoundBuffer by layering tones,
 * clicks and whooshes. Build pairs every recipe with its clip name, and All hands out that one
 * list; nothing is synthesised until a caller invokes an entry's make. Amplitudes only balance the
 * voices within a clip, since SoundBuffer::Finish rescales the whole mix to a given peak.
 */
#include "effect_catalogue.h"

#include <cmath>

namespace qm::synth {
namespace {

// Equal temperament, in semitones from A4.
float Note(int semitonesFromA4) { return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f); }

// Strengths of harmonics 1, 2, 3 and so on. More and stronger upper entries sound brighter; kSine
// is the bare fundamental.
const std::vector<float> kPluck{1.0f, 0.35f, 0.12f, 0.05f};
const std::vector<float> kBell{1.0f, 0.5f, 0.25f, 0.1f, 0.05f};
const std::vector<float> kBrass{1.0f, 0.5f, 0.33f, 0.25f, 0.2f, 0.16f};
const std::vector<float> kSine{1.0f};

SoundBuffer ChainStep(int step) {
  SoundBuffer b(0.42f);
  b.AddTone(0, EffectCatalogue::ChainStepFrequency(step), 1.0f, 0.11f, kPluck, 0.003f);
  return b;
}

SoundBuffer Button() {
  SoundBuffer b(0.07f);
  b.AddClick(0, 0.0015f, 0.3f);
  b.AddTone(0, 2200, 1.0f, 0.006f, kSine, 0.0005f);
  b.AddTone(0, 1100, 0.5f, 0.012f, kSine, 0.0005f);
  return b;
}

SoundBuffer PageFlip() {
  SoundBuffer b(0.36f);
  b.AddWhoosh(0, 0.2f, 700, 2600, 1.6f);
  b.AddTone(0.07f, Note(3), 0.45f, 0.07f, kPluck, 0.004f);  // C5
  return b;
}

// Notes start 0.06 s apart but decay over 0.15 s, so they ring into each other. The last starts at
// 0.18 s and has 0.38 s left in the buffer.
SoundBuffer NewLevel() {
  SoundBuffer b(0.56f);
  const int arpeggio[] = {15, 19, 22, 27};  // C6 E6 G6 C7
  float at = 0;
  for (int n : arpeggio) {
    b.AddTone(at, Note(n), 0.8f, 0.15f, kBell, 0.003f);
    at += 0.06f;
  }
  return b;
}

SoundBuffer PageFlipMore() {
  SoundBuffer b(0.58f);
  b.AddTone(0.00f, Note(10), 0.7f, 0.08f, kBrass, 0.012f);                           // G5
  b.AddTone(0.09f, Note(15), 0.7f, 0.08f, kBrass, 0.012f);                           // C6
  b.AddTone(0.18f, Note(19), 0.7f, 0.08f, kBrass, 0.012f);                           // E6
  for (int n : {15, 19, 22}) b.AddTone(0.27f, Note(n), 0.5f, 0.2f, kBrass, 0.015f);  // C major, held
  return b;
}

SoundBuffer LevelComplete() {
  SoundBuffer b(0.5f);
  b.AddTone(0.00f, Note(7), 0.6f, 0.12f, kBell);   // E5
  b.AddTone(0.00f, Note(14), 0.4f, 0.12f, kBell);  // B5
  b.AddTone(0.12f, Note(12), 0.6f, 0.16f, kBell);  // A5
  b.AddTone(0.12f, Note(19), 0.4f, 0.16f, kBell);  // E6
  return b;
}

// Ticks all through the result's count-up, which takes 61 frames at 60 frames a second.
SoundBuffer Score() {
  constexpr float kCountUp = 61.0f / 60.0f;
  SoundBuffer b(kCountUp);
  constexpr int kTicks = 20;
  // The last tick starts 0.06 s before the end, four of its 0.015 s decay constants, so it has
  // nearly died away when the buffer stops.
  constexpr float kLastTick = kCountUp - 0.06f;
  for (int i = 0; i < kTicks; ++i) {
    // x runs from exactly 0 to 1, so the ticks lie about 0.05 s apart, rise one octave from 1200
    // to 2400 Hz and soften from 1.0 to 0.7.
    const float x = static_cast<float>(i) / (kTicks - 1);
    b.AddTone(kLastTick * x, 1200.0f * std::pow(2.0f, x), 1.0f - 0.3f * x, 0.015f, kPluck, 0.001f);
  }
  return b;
}

SoundBuffer Camera() {
  SoundBuffer b(0.22f);
  b.AddClick(0.00f, 0.02f, 0.8f);
  b.AddTone(0.00f, 180, 0.4f, 0.015f, kSine, 0.001f);
  b.AddClick(0.09f, 0.03f, 0.6f);
  b.AddTone(0.09f, 140, 0.4f, 0.02f, kSine, 0.001f);
  return b;
}

std::vector<EffectCatalogue::Effect> Build() {
  std::vector<EffectCatalogue::Effect> all;
  // The step is captured by value because the recipe runs after this loop has ended.
  for (int step = 1; step <= EffectCatalogue::kChainSteps; ++step)
    all.push_back({"p" + std::to_string(step), [step] { return ChainStep(step); }});
  all.push_back({"btn", Button});
  all.push_back({"pageflip", PageFlip});
  all.push_back({"newlevel", NewLevel});
  all.push_back({"pageflip_more", PageFlipMore});
  all.push_back({"levelcomplete", LevelComplete});
  all.push_back({"sfx_score", Score});
  all.push_back({"camera", Camera});
  return all;
}

}  // namespace

// Built on the first call and kept until the program exits, so the reference stays valid for
// callers.
const std::vector<EffectCatalogue::Effect>& EffectCatalogue::All() {
  static const std::vector<Effect> all = Build();
  return all;
}

float EffectCatalogue::ChainStepFrequency(int step) {
  // Major pentatonic degrees over two octaves and a bit, G4 upward.
  static const int kSemitones[kChainSteps] = {-2, 0, 2, 5, 7, 10, 12, 14, 17, 19, 22, 24, 26, 29};
  // Out-of-range steps are clamped: 0 gives the first note, about 392 Hz, and 20 gives the
  // fourteenth, about 2349 Hz.
  const int i = step < 1 ? 0 : (step > kChainSteps ? kChainSteps - 1 : step - 1);
  return Note(kSemitones[i]);
}

}  // namespace qm::synth
