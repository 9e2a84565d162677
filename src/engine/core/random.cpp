/*
 * Takes each number from one shared Mersenne Twister through Next, so an added or dropped draw
 * shifts the numbers that later callers get.
 */
#include "engine/core/random.h"

#include <limits>

namespace qm {

std::mt19937& Random::Engine() {
  static std::mt19937 engine(5489u);
  return engine;
}

void Random::InitState(uint32_t seed) { Engine().seed(seed); }

uint32_t Random::Next() { return static_cast<uint32_t>(Engine()()); }

int Random::Range(int min, int max) {
  // Returns without drawing, so the shared sequence does not move.
  if (max <= min) return min;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  // Rejection keeps the draw uniform for spans that do not divide 2^32.
  const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
  uint64_t draw = 0;
  // For a span of 10 the limit is 4294967290: the top 6 values are drawn again, leaving each
  // remainder equally likely.
  do {
    draw = Next();
  } while (draw >= limit);
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(draw % span));
}

float Random::Value() {
  constexpr double kMax = std::numeric_limits<uint32_t>::max();
  return static_cast<float>(static_cast<double>(Next()) / kMax);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

}  // namespace qm
