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
  // The payment notices, the waiting overlay, the shop's stock and the card form's total.
  PayNotice_declined_title,
  PayNotice_declined_text,
  PayNotice_wait_form_title,
  PayNotice_wait_form_text,
  PayNotice_unreachable_title,
  PayNotice_unreachable_text,
  PayNotice_closed_early_title,
  PayNotice_closed_early_text,
  PayNotice_not_paid_title,
  PayNotice_not_paid_text,
  PayNotice_no_server_title,
  PayNotice_no_server_text,
  PayNotice_other_order_title,
  PayNotice_other_order_text,
  PayNotice_failed_title,
  PayNotice_failed_text,
  PayNotice_ok,
  PayNotice_contact,
  PayWait_launch,
  PayWait_query,
  PayWait_stop,
  PayWait_stop_hint,
  Shop_unavailable,
  Shop_stock,
  PayForm_total_product_1,
  PayForm_total_product_2,
  PayForm_total_product_3,
  // Said once when the progress cannot reach the disk.
  Save_disk_full,
  Save_in_use,
  Save_read_only,
  Save_failed,
};

inline constexpr int kWordCount = 50;

inline constexpr std::array<std::string_view, kWordCount> kWordNames = {
    "SettingPanel_title",
    "SettingPanel_sound",
    "SettingPanel_rate",
    "SettingPanel_lang",
    "Pause_title",
    "IAP_title",
    "IAP_removeads",
    "IAP_video",
    "IAP_des_remove",
    "IAP_des_hint",
    "IAP_des_undo",
    "Reward_title",
    "Reward_des_remove",
    "Reward_des_hint",
    "Reward_des_undo",
    "RatePanel_title",
    "RatePanel_des1",
    "RatePanel_des2",
    "RatePanel_later",
    // The payment notices, the waiting overlay, the shop's stock and the card form's total.
    "PayNotice_declined_title",
    "PayNotice_declined_text",
    "PayNotice_wait_form_title",
    "PayNotice_wait_form_text",
    "PayNotice_unreachable_title",
    "PayNotice_unreachable_text",
    "PayNotice_closed_early_title",
    "PayNotice_closed_early_text",
    "PayNotice_not_paid_title",
    "PayNotice_not_paid_text",
    "PayNotice_no_server_title",
    "PayNotice_no_server_text",
    "PayNotice_other_order_title",
    "PayNotice_other_order_text",
    "PayNotice_failed_title",
    "PayNotice_failed_text",
    "PayNotice_ok",
    "PayNotice_contact",
    "PayWait_launch",
    "PayWait_query",
    "PayWait_stop",
    "PayWait_stop_hint",
    "Shop_unavailable",
    "Shop_stock",
    "PayForm_total_product_1",
    "PayForm_total_product_2",
    "PayForm_total_product_3",
    // Said once when the progress cannot reach the disk.
    "Save_disk_full",
    "Save_in_use",
    "Save_read_only",
    "Save_failed",
};

// The table key of `id`; empty for a value outside the enumeration.
constexpr std::string_view WordName(WordIDs id) {
  const auto i = static_cast<int32_t>(id);
  return i >= 0 && i < kWordCount ? kWordNames[static_cast<size_t>(i)] : std::string_view{};
}

}  // namespace qm
