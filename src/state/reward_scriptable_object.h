#pragma once

#include <cstdint>
#include <string_view>

namespace qm {

// The stock of tips: three counters kept as plain integer preferences (no tag, no flush), read
// and written straight through on every get and set. Holds no data of its own. One object is
// made with the scene and becomes `instance`; it stops being it when it goes.
class RewardScriptableObject {
 public:
  static constexpr const char* kLightTip = "LightTip";
  static constexpr const char* kRemoveTip = "RemoveTip";
  static constexpr const char* kUndoTip = "UndoTip";

  static inline RewardScriptableObject* instance = nullptr;

  RewardScriptableObject();
  ~RewardScriptableObject();
  RewardScriptableObject(const RewardScriptableObject&) = delete;
  RewardScriptableObject& operator=(const RewardScriptableObject&) = delete;

  [[nodiscard]] int tipLightCount() const { return Read(kLightTip); }
  void SetTipLightCount(int count) { Write(kLightTip, count); }
  [[nodiscard]] int tipRemoveCount() const { return Read(kRemoveTip); }
  void SetTipRemoveCount(int count) { Write(kRemoveTip, count); }
  [[nodiscard]] int tipUndoCount() const { return Read(kUndoTip); }
  void SetTipUndoCount(int count) { Write(kUndoTip, count); }
  // Rewards and purchases add here: the stock stops at the largest count instead of wrapping.
  void AddTipLightCount(int count) { Add(kLightTip, count); }
  void AddTipRemoveCount(int count) { Add(kRemoveTip, count); }
  void AddTipUndoCount(int count) { Add(kUndoTip, count); }

 private:
  // 0 when absent or when no preference store is open.
  static int Read(std::string_view name);
  static void Write(std::string_view name, int count);
  static void Add(std::string_view name, int count);
};

}  // namespace qm
