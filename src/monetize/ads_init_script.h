#pragma once

#include <chrono>
#include <cstdint>

namespace qm {

// The daily-visit marker in the preferences.
class AdsInitScript {
 public:
  static constexpr const char* kDailyDay = "dailyDay";
  static constexpr const char* kSaveDate = "SaveDate";
  // Followed by the day number in decimal.
  static constexpr const char* kDailyPrefix = "daily";

  // Marks the visit of the day: the day number is today's day of the month minus that of the
  // first visit stored under "SaveDate" (the stored "dailyDay", 1 at first, before there is
  // one); a day already marked under "daily" + day is left alone.
  static void CheckDaily();
  static void CheckDaily(std::chrono::system_clock::time_point now);

  // The local date-time of `t` packed into one integer (100 ns steps of the local clock since
  // 0001-01-01), and the day of the month of a packed value.
  static int64_t PackLocal(std::chrono::system_clock::time_point t);
  static int32_t DayOfMonth(int64_t packed);
};

}  // namespace qm
