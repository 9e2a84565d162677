#pragma once

#include <cstdint>
#include <vector>

namespace qm {

// The seeded random service over the shared generator. Creating it (on first use) seeds the
// generator with the millisecond part of the current local time.
class RandomCenter {
 public:
  static RandomCenter& Instance();

  void InitState(uint32_t seed);
  // Uniform in [0, 1].
  float GetRandom();
  // Uniform between min and max, both included.
  float GetFloatRange(float min, float max);
  // From min up to max - 1 (min when max <= min).
  int GetIntRange(int min, int max);
  // Up to `count` distinct integers from [min, max) in drawing order when the span exceeds
  // `count` (at most 100000 draws); otherwise the whole span ascending.
  std::vector<int> GetRandomList(int min, int max, int count);

  RandomCenter(const RandomCenter&) = delete;
  RandomCenter& operator=(const RandomCenter&) = delete;

 private:
  RandomCenter();
};

}  // namespace qm
