/*
 * Index bag drawn without replacement: Reset fills it in ascending order, and GetValue removes a
 * random position until it is empty.
 */
#include "net/util/random_idxs.h"

#include "engine/core/random.h"
#include "net/util/debug_log.h"

namespace qm {

void RandomIdxs::Reset(int count) {
  values_.clear();
  for (int i = 0; i < count; ++i) values_.push_back(i);
}

std::optional<int> RandomIdxs::GetValue() {
  if (values_.empty()) {
    DebugLog::LogError("RandomIdxs.GetValue: the bag is empty");
    return std::nullopt;
  }
  idxTemp = Random::Range(0, static_cast<int>(values_.size()));
  valueTemp = values_[static_cast<size_t>(idxTemp)];
  // Erasing the drawn position is what prevents repeats before the next Reset.
  values_.erase(values_.begin() + idxTemp);
  return valueTemp;
}

}  // namespace qm
