#include "engine/sdl/draw_list.h"

#include <algorithm>
#include <cstring>

namespace qm {

// Eight bytes a step (vertex lists are hashed every frame); the shift folds the high bits that
// the multiply fills back into the low ones.
void DrawList::Hash(uint64_t& h, const void* data, size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  auto mix = [&h](uint64_t word) {
    h = (h ^ word) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
  };
  size_t i = 0;
  for (; i + sizeof(uint64_t) <= size; i += sizeof(uint64_t)) {
    uint64_t word;
    std::memcpy(&word, p + i, sizeof word);
    mix(word);
  }
  if (i < size) {
    uint64_t rest = 0;
    std::memcpy(&rest, p + i, size - i);
    mix(rest ^ (static_cast<uint64_t>(size - i) << 56));
  }
}

void DrawList::Clear() {
  vertices.clear();
  indices.clear();
  items.clear();
  groups.clear();
}

size_t DrawList::CommonStart(const DrawList& other) const {
  const size_t shorter = std::min(items.size(), other.items.size());
  size_t common = 0;
  while (common < shorter && items[common].hash == other.items[common].hash) ++common;
  return common;
}

}  // namespace qm
