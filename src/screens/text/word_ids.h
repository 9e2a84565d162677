#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace qm {

// Identifiers of the texts of the text table; the table's keys are their names.
enum class WordIDs : int32_t {
  SettingPanel_title,
  SettingPanel_sound,
  SettingPanel_rate,
  SettingPanel_lang,
  Pause_title,
  IAP_title,
  IAP_removeads,
  IAP_video,
  IAP_des_remove,
  IAP_des_hint,
  IAP_des_undo,
  Reward_title,
  Reward_des_remove,  // composite formats: {0} is the number of tips
  Reward_des_hint,
  Reward_des_undo,
  RatePanel_title,
  RatePanel_des1,
  RatePanel_des2,
  RatePanel_later,
};

inline constexpr int kWordCount = 19;

inline constexpr std::array<std::string_view, kWordCount> kWordNames = {
    "SettingPanel_title", "SettingPanel_sound", "SettingPanel_rate", "SettingPanel_lang", "Pause_title",
    "IAP_title",          "IAP_removeads",      "IAP_video",         "IAP_des_remove",    "IAP_des_hint",
    "IAP_des_undo",       "Reward_title",       "Reward_des_remove", "Reward_des_hint",   "Reward_des_undo",
    "RatePanel_title",    "RatePanel_des1",     "RatePanel_des2",    "RatePanel_later",
};

// The table key of `id`; empty for a value outside the enumeration.
constexpr std::string_view WordName(WordIDs id) {
  const auto i = static_cast<int32_t>(id);
  return i >= 0 && i < kWordCount ? kWordNames[static_cast<size_t>(i)] : std::string_view{};
}

}  // namespace qm
