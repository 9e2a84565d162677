/*
 * Records at most one preference marker per day number. CheckDaily packs the current local time,
 * compares its day of the month with that of the saved first visit, and writes and flushes only
 * when that number has no marker yet.
 */
#include "monetize/ads_init_script.h"

#include <charconv>
#include <ctime>
#include <string>

#include "engine/core/log.h"
#include "engine/services/preference_store.h"

namespace qm {
namespace {

// 100 ns steps from 0001-01-01 to 1970-01-01, and per day.
constexpr int64_t kTicksAtUnixEpoch = 621355968000000000;
constexpr int64_t kTicksPerSecond = 10000000;
constexpr int64_t kTicksPerDay = 86400 * kTicksPerSecond;

// The whole text must be a number: an empty string or "123x" is refused.
bool ParsePacked(const std::string& text, int64_t& out) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc{} && ptr == end;
}

}  // namespace

int64_t AdsInitScript::PackLocal(std::chrono::system_clock::time_point t) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(t);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(t.time_since_epoch()).count();
  // The zone offset is in seconds, so one hour east adds 36000000000 steps.
  return (micros + int64_t{local.tm_gmtoff} * 1000000) * 10 + kTicksAtUnixEpoch;
}

int32_t AdsInitScript::DayOfMonth(int64_t packed) {
  int64_t days = packed - kTicksAtUnixEpoch;
  // Rounds down, not toward zero, so times before 1970 land on the right day: one step before the
  // epoch gives day -1, 31 December.
  days = days >= 0 ? days / kTicksPerDay : -((-days + kTicksPerDay - 1) / kTicksPerDay);
  const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{days}}};
  return static_cast<int32_t>(static_cast<unsigned>(date.day()));
}

void AdsInitScript::CheckDaily() { CheckDaily(std::chrono::system_clock::now()); }

void AdsInitScript::CheckDaily(std::chrono::system_clock::time_point now) {
  PreferenceStore* prefs = PreferenceStore::Main();
  if (!prefs) {
    Log::Error("daily: no preference store open");
    return;
  }
  auto day = static_cast<int32_t>(prefs->GetInt(kDailyDay, 1));
  const int64_t today = PackLocal(now);
  int64_t saved = 0;
  if (prefs->HasKey(kSaveDate) && ParsePacked(prefs->GetString(kSaveDate), saved)) {
    // A first visit on the 28th and a visit on the 30th give 2, marked as "daily2".
    day = DayOfMonth(today) - DayOfMonth(saved);
  } else {
    if (prefs->HasKey(kSaveDate)) Log::Error("daily: the stored first-visit date is not a packed date; it is set anew");
    prefs->SetString(kSaveDate, std::to_string(today));
  }
  const std::string marker = kDailyPrefix + std::to_string(day);
  if (prefs->HasKey(marker)) return;
  Log::Info("day : " + std::to_string(day));
  prefs->SetInt(kDailyDay, day);
  prefs->SetInt(marker, day);
  prefs->Flush();
}

}  // namespace qm
