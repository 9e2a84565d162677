/*
 * Forwards random draws to the shared generator and adds a draw of distinct integers. The single
 * instance seeds that generator when first requested, so a later InitState replaces the sequence
 * for other users of Random too.
 */
#include "net/util/random_center.h"

#include <chrono>
#include <unordered_set>

#include "engine/core/random.h"

namespace qm {

RandomCenter& RandomCenter::Instance() {
  static RandomCenter instance;
  return instance;
}

RandomCenter::RandomCenter() {
  // The local and UTC times share their millisecond part.
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 1000;
  Random::InitState(static_cast<uint32_t>(ms));
}

void RandomCenter::InitState(uint32_t seed) { Random::InitState(seed); }

float RandomCenter::GetRandom() { return Random::Value(); }

float RandomCenter::GetFloatRange(float min, float max) { return Random::Range(min, max); }

int RandomCenter::GetIntRange(int min, int max) { return Random::Range(min, max); }

std::vector<int> RandomCenter::GetRandomList(int min, int max, int count) {
  std::vector<int> list;
  // Widened to 64 bits because max - min can exceed the int range.
  const int64_t span = static_cast<int64_t>(max) - min;
  if (span > count) {
    constexpr int kMaxDraws = 100000;
    std::unordered_set<int> seen;
    // Duplicates cost a draw without adding a value, so the cap ends the loop even when the last
    // distinct values are slow to appear.
    for (int draw = 0; draw < kMaxDraws && static_cast<int64_t>(list.size()) < count; ++draw) {
      const int value = Random::Range(min, max);
      if (seen.insert(value).second) list.push_back(value);
    }
    return list;
  }
  for (int64_t v = min; v < max; ++v) list.push_back(static_cast<int>(v));
  return list;
}

}  // namespace qm
