#pragma once

#include <cstdint>
#include <random>

namespace qm {

// The shared random generator every part of the game draws from; reseeded by the screen
// manager so that a given seed replays the same game.
class Random {
 public:
  static void InitState(uint32_t seed);
  // Integer from min up to, but not including, max; min when max <= min.
  static int Range(int min, int max);
  // Float from min to max, both ends included.
  static float Range(float min, float max);
  // Float in [0, 1], both ends included.
  static float Value();
  // Raw 32-bit draw, for seeding derived sequences.
  static uint32_t Next();

 private:
  static std::mt19937& Engine();
};

}  // namespace qm
