/*
 * Drives the daily check with fixed dates and reads back what it leaves in the preferences and the
 * log. The check is handed only a time and finds the store by itself, so the fixture has to open
 * one before a test calls it. The first call saves its date; later calls measure the day against
 * that date and leave a marker key for the day number.
 */
#include "monetize/ads_init_script.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <string>

#include "engine/core/log.h"
#include "engine/services/preference_store.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

// Noon of a local calendar day.
std::chrono::system_clock::time_point LocalNoon(int year, int month, int day) {
  std::tm t{};
  // The tm fields count years from 1900 and months from 0, so 2024, 3, 5 is stored as 124, 2, 5.
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = 12;
  // A negative value makes mktime work out by itself whether daylight saving applies on that date.
  t.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&t));
}

class AdsInitScriptTest : public ::testing::Test {
 protected:
  TempFolder dir;
  // Built from dir, so dir has to stay declared above it.
  PreferenceStore prefs{dir.path().string()};
};

TEST_F(AdsInitScriptTest, TheFirstVisitStoresItsDateAndMarksDayOne) {
  const auto first = LocalNoon(2024, 3, 5);
  AdsInitScript::CheckDaily(first);
  EXPECT_EQ(prefs.GetString("SaveDate"), std::to_string(AdsInitScript::PackLocal(first)));
  // The fallback -7 differs from the expected 1, so a missing key cannot pass.
  EXPECT_EQ(prefs.GetInt("dailyDay", -7), 1);
  EXPECT_EQ(prefs.GetInt("daily1", -7), 1);
  EXPECT_EQ(AdsInitScript::DayOfMonth(AdsInitScript::PackLocal(first)), 5);
}

TEST_F(AdsInitScriptTest, LaterDaysCountFromTheFirstVisitAndEachIsMarkedOnce) {
  AdsInitScript::CheckDaily(LocalNoon(2024, 3, 5));
  const std::string saved = prefs.GetString("SaveDate");

  Log::Clear();
  AdsInitScript::CheckDaily(LocalNoon(2024, 3, 8));
  // The number is the difference of the days of the month: 8 - 5 = 3.
  EXPECT_EQ(prefs.GetInt("dailyDay"), 3);
  EXPECT_EQ(prefs.GetInt("daily3", -7), 3);
  EXPECT_EQ(prefs.GetString("SaveDate"), saved) << "the first visit's date stays";
  ASSERT_EQ(Log::Recent().size(), 1u);
  EXPECT_NE(Log::Recent()[0].find("day : 3"), std::string::npos);

  // The same day again: the marker is there, nothing is written or logged.
  Log::Clear();
  // A planted value that a second write for the same day would replace with 3.
  prefs.SetInt("dailyDay", 99);
  AdsInitScript::CheckDaily(LocalNoon(2024, 3, 8));
  EXPECT_EQ(prefs.GetInt("dailyDay"), 99);
  EXPECT_TRUE(Log::Recent().empty());

  // Across a month end the day number goes below zero.
  AdsInitScript::CheckDaily(LocalNoon(2024, 4, 2));
  // 2 - 5 = -3, and the marker key carries the minus sign too.
  EXPECT_EQ(prefs.GetInt("dailyDay"), -3);
  EXPECT_TRUE(prefs.HasKey("daily-3"));
}

TEST_F(AdsInitScriptTest, AStoredDateThatIsNotOneIsLoggedAndTakenAnew) {
  prefs.SetString("SaveDate", "yesterday");
  const auto now = LocalNoon(2024, 6, 30);
  AdsInitScript::CheckDaily(now);
  EXPECT_EQ(prefs.GetString("SaveDate"), std::to_string(AdsInitScript::PackLocal(now)));
  EXPECT_EQ(prefs.GetInt("daily1", -7), 1);
  bool logged = false;
  for (const std::string& line : Log::Recent()) logged = logged || line.find("not a packed date") != std::string::npos;
  EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace qm
