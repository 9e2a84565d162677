/*
 * Turns each tip counter access into a call on the main preference store, converting between its
 * 64-bit integers and int. Add is a Read followed by a Write, so it inherits how both behave
 * without a store: the count reads as 0, and the new one is logged and dropped.
 */
#include "state/reward_scriptable_object.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/log.h"
#include "engine/services/preference_store.h"

namespace qm {

RewardScriptableObject::RewardScriptableObject() { instance = this; }

RewardScriptableObject::~RewardScriptableObject() {
  // An object made later may already be the instance, and must stay so.
  if (instance == this) instance = nullptr;
}

int RewardScriptableObject::Read(std::string_view name) {
  const PreferenceStore* store = PreferenceStore::Main();
  if (!store) {
    Log::Error("tips: no preference store open to read " + std::string(name));
    return 0;
  }
  const int64_t value = store->GetInt(name, 0);
  constexpr int64_t kMin = std::numeric_limits<int>::min();
  constexpr int64_t kMax = std::numeric_limits<int>::max();
  if (value < kMin || value > kMax) {
    // Only an edit outside the program gets here; the count is held at the nearest limit.
    Log::Error("tips: the stored " + std::string(name) + " count " + std::to_string(value) + " is out of range");
    return static_cast<int>(value < kMin ? kMin : kMax);
  }
  return static_cast<int>(value);
}

void RewardScriptableObject::Add(std::string_view name, int count) {
  // Summed in 64 bits so the clamp sees the true total: 2147483640 plus 100 is 2147483740, which
  // is stored as 2147483647. A negative count lowers the stock.
  const int64_t sum = int64_t{Read(name)} + count;
  Write(name,
        static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
}

void RewardScriptableObject::Write(std::string_view name, int count) {
  PreferenceStore* store = PreferenceStore::Main();
  if (!store) {
    Log::Error("tips: no preference store open to keep " + std::string(name) + " = " + std::to_string(count));
    return;
  }
  store->SetInt(name, count);
}

}  // namespace qm
