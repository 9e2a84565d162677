#pragma once

#include <functional>
#include <string>
#include <vector>

#include "sound_buffer.h"

namespace qm::synth {

// Every sound effect the game plays, by clip name, with the recipe that makes it.
class EffectCatalogue {
 public:
  struct Effect {
    std::string name;
    std::function<SoundBuffer()> make;
  };

  static constexpr int kChainSteps = 14;  // "p1" .. "p14"

  static const std::vector<Effect>& All();
  // Pitch of chain step `step` (1-based): a rising major pentatonic from G4.
  static float ChainStepFrequency(int step);
};

}  // namespace qm::synth
