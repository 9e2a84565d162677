/*
 * Checks the helper functions group by group, mainly through tables that pair an input with its
 * exact expected result. Some helpers depend on process-wide state: the time zone, the numeric
 * locale, the user id source and the log. Tests that change the first three put them back, and
 * those that read the log clear it first, so that the order of tests does not matter.
 */
#include "net/util/helper_funcs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <tuple>

#include "engine/core/log.h"

namespace qm {
namespace {

using std::chrono::system_clock;

// 2025-03-05 12:00:00 UTC plus a quarter second.
const system_clock::time_point kMarch5 = system_clock::from_time_t(1741176000) + std::chrono::milliseconds(250);

// Runs the test body under a fixed time zone.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* tz) {
    // Copied at once, because setenv below may invalidate the pointer that getenv returned.
    if (const char* old = std::getenv("TZ")) saved_ = old;
    setenv("TZ", tz, 1);
    // Makes the C library take up the new zone for local time.
    tzset();
  }
  // A variable that was unset before is removed again instead of being left empty. Nested zones
  // unwind in reverse, each restoring what it found.
  ~ScopedTimeZone() {
    if (saved_)
      setenv("TZ", saved_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  std::optional<std::string> saved_;
};

// Gives an empty text for an empty log, so a check fails instead of reading past the end.
std::string LastLogLine() {
  const auto lines = Log::Recent();
  return lines.empty() ? std::string() : lines.back();
}

TEST(HelperFuncsTest, TimeStampCountsLocalWallClockMilliseconds) {
  ScopedTimeZone tz("EST5");  // UTC-5, no summer time
  // The zone's offset is part of the count: five hours come off the UTC seconds, giving
  // 1741158000250.
  EXPECT_EQ(HelperFuncs::GetTimeStamp(kMarch5), std::to_string((1741176000LL - 5 * 3600) * 1000 + 250));
  EXPECT_EQ(
      HelperFuncs::GetTimeStamp(system_clock::from_time_t(0) + std::chrono::microseconds(1500) + std::chrono::hours(5)),
      "2");  // 1.5 ms rounds to 2
}

TEST(HelperFuncsTest, OrderIdHasDateStampRandomAndUser) {
  ScopedTimeZone tz("UTC0");
  const std::string id = HelperFuncs::GenerateOrderId(12345, kMarch5);
  EXPECT_EQ(id.rfind("2025-3-5-1741176000250-", 0), 0u) << id;
  std::smatch m;
  // Month and day are written without leading zeros, and the random part has six digits.
  ASSERT_TRUE(std::regex_match(id, m, std::regex(R"(2025-3-5-(\d+)-(\d{6})-12345)"))) << id;
  const int draw = std::stoi(m[2]);
  EXPECT_GE(draw, 100000);
  EXPECT_LE(draw, 999998);
  // Just after midnight in Tokyo it is already 6 March there.
  ScopedTimeZone tokyo("JST-9");
  const auto late = system_clock::from_time_t(1741186800);  // 15:00 UTC
  EXPECT_EQ(HelperFuncs::GenerateOrderId(7, late).rfind("2025-3-6-", 0), 0u);
  // Without a time argument the current time is used, so just the user id at the end can be
  // checked.
  EXPECT_EQ(HelperFuncs::GenerateOrderId(7).back(), '7');
}

TEST(HelperFuncsTest, UserIdComesFromTheRegisteredSource) {
  // Relies on no source being registered, which is why other users of the source clear it when
  // done.
  EXPECT_EQ(HelperFuncs::GetUserId(), 0);
  HelperFuncs::SetUserIdSource([] { return 31337; });
  EXPECT_EQ(HelperFuncs::GetUserId(), 31337);
  HelperFuncs::SetUserIdSource({});
  EXPECT_EQ(HelperFuncs::GetUserId(), 0);
}

TEST(HelperFuncsTest, RandomIdsUseTheIdAlphabet) {
  EXPECT_EQ(HelperFuncs::CreateRandomIds(0), "");
  EXPECT_EQ(HelperFuncs::CreateRandomIds(-3), "");
  const std::string id = HelperFuncs::CreateRandomIds(32);
  ASSERT_EQ(id.size(), 32u);
  EXPECT_EQ(id.find_first_not_of(HelperFuncs::DistinctIdTable), std::string::npos);
  EXPECT_NE(id, HelperFuncs::CreateRandomIds(32));
  // With 5000 draws over 36 characters, the chance of missing one is negligible.
  const std::string many = HelperFuncs::CreateRandomIds(5000);
  EXPECT_EQ(std::set<char>(many.begin(), many.end()).size(), 36u) << "every character is reachable";
}

TEST(HelperFuncsTest, AutoDoubleCash) {
  // Fractions of a cent round up, so 1.2345 gives 1.24, but a tiny excess such as 1.00001 is
  // forgiven. Up means towards the greater number, hence -1.234 gives -1.23. Trailing zeros are
  // cut, and a result of zero has no sign.
  const std::pair<double, std::string_view> cases[] = {
      {9.99, "9.99"},     {10, "10"},     {4.5, "4.5"},      {0.991, "1"},     {1.2345, "1.24"},
      {0, "0"},           {2.10, "2.1"},  {2.001, "2.01"},   {19.99, "19.99"}, {0.1, "0.1"},
      {99.999999, "100"}, {1.00001, "1"}, {-1.234, "-1.23"}, {-0.00001, "0"},  {1234567.8, "1234567.8"},
  };
  for (const auto& [cash, text] : cases) EXPECT_EQ(HelperFuncs::AutoDoubleCash(cash), text) << cash;
  // The device's number format plays no part.
  const std::string old = std::setlocale(LC_NUMERIC, nullptr);
  // Formatting that followed this locale would write 4,5.
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  EXPECT_EQ(HelperFuncs::AutoDoubleCash(4.5), "4.5");
  std::setlocale(LC_NUMERIC, old.c_str());
}

TEST(HelperFuncsTest, OtherCashFormatters) {
  // The second argument sets how much excess over a whole cent is forgiven: 0.003 is below 0.005
  // and dropped, while 0.006 adds a cent.
  EXPECT_EQ(HelperFuncs::AutoDoubleCash(2.003, 0.005), "2");
  EXPECT_EQ(HelperFuncs::AutoDoubleCash(2.006, 0.005), "2.01");
  EXPECT_EQ(HelperFuncs::AutoDoubleCash(2.10, 0.05), "2.1") << "never below the amount's cents";
  EXPECT_EQ(HelperFuncs::AutoDoubleCash45(2.004), "2");
  // In binary 2.005 is held as slightly less, yet it must still round up.
  EXPECT_EQ(HelperFuncs::AutoDoubleCash45(2.005), "2.01");
  EXPECT_EQ(HelperFuncs::AutoDoubleCash45(4.549), "4.55");
  EXPECT_EQ(HelperFuncs::AutoDoubleCashOld(10), "10.00");
  EXPECT_EQ(HelperFuncs::AutoDoubleCashOld(4.5), "4.50");
  EXPECT_EQ(HelperFuncs::AutoDoubleCashOld(0.991), "1.00");
  EXPECT_DOUBLE_EQ(HelperFuncs::DoubleCashUp(1.2345), 1.24);
  // Takes text with thousands commas, rounds up to the cent and writes no commas back.
  EXPECT_EQ(HelperFuncs::AutoDoubleCashEx("1,234.561"), "1234.57");
  Log::Clear();
  EXPECT_EQ(HelperFuncs::AutoDoubleCashEx("ten"), "");
  EXPECT_NE(LastLogLine().find("[error] AutoDoubleCashEx"), std::string::npos);

  // Type 0 puts a dollar sign in front, and type 2 drops the fraction towards zero and adds a
  // percent sign. The other types tried here give the bare number.
  const std::tuple<int, double, std::string_view> currency[] = {
      {0, 9.99, "$9.99"}, {0, 10, "$10"}, {2, 15.7, "15%"}, {2, -3.2, "-3%"}, {1, 2.5, "2.5"}, {5, 3, "3"},
  };
  for (const auto& [type, value, text] : currency) {
    EXPECT_EQ(HelperFuncs::CurrencyToStringStart0(type, value), text);
    EXPECT_EQ(HelperFuncs::CurrencyToStringStart1(type, value), text);
  }
}

TEST(HelperFuncsTest, NumberAndTimeTexts) {
  const std::pair<int32_t, std::string_view> numbers[] = {
      {0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567, "1234,567"}, {-999, "-999"}, {-1234, "-1,234"},
  };
  for (const auto& [n, text] : numbers) EXPECT_EQ(HelperFuncs::NumberToDotNumber(n), text);

  EXPECT_EQ(HelperFuncs::SecondsToTimeString(125), "02:05");
  // Minutes do not roll over into hours, and a negative span counts as zero.
  EXPECT_EQ(HelperFuncs::SecondsToTimeString(3600), "60:00");
  EXPECT_EQ(HelperFuncs::SecondsToTimeString(-5), "00:00");
  // Up to and including 86400 the clock form is used. Past that, hours appear during the first
  // extra day alone: 90000 is one day and one hour, 86401 has no whole hour to show, and 1000000
  // gives 11 days.
  const std::pair<int64_t, std::string_view> dates[] = {
      {59, "00:00:59"},  {3661, "01:01:01"},  {86400, "24:00:00"}, {86401, "1 Day"},
      {90000, "1Day1h"}, {169200, "1Day23h"}, {172800, "2 Days"},  {1000000, "11 Days"},
  };
  for (const auto& [s, text] : dates) EXPECT_EQ(HelperFuncs::TimeSpanToDate(s), text) << s;
  EXPECT_EQ(HelperFuncs::TimeSpanToIn24Hour(3 * 3600 + 4 * 60 + 5), "03:04:05");
  // Hours run on past 24 instead of wrapping.
  EXPECT_EQ(HelperFuncs::TimeSpanToIn24Hour(100 * 3600), "100:00:00");
  EXPECT_EQ(HelperFuncs::TimeSpanToFullDate(2 * 86400 + 3 * 3600 + 4 * 60 + 5), "2d:03:04:05");
  EXPECT_EQ(HelperFuncs::TimeSpanToFullDate(59), "0d:00:00:59");
}

TEST(HelperFuncsTest, DayArithmetic) {
  EXPECT_EQ(HelperFuncs::GetDaysInYear(2024), 366);
  EXPECT_EQ(HelperFuncs::GetDaysInYear(2025), 365);
  // Divisible by 100 but not by 400, so not a leap year, whereas 2000 is one.
  EXPECT_EQ(HelperFuncs::GetDaysInYear(1900), 365);
  EXPECT_EQ(HelperFuncs::GetDaysInYear(2000), 366);
  // 1741176000 / 86400 is 20152.5, and the half day is dropped.
  EXPECT_EQ(HelperFuncs::GetDayBySeconds(1741176000), 20152);
  // Rounds down rather than towards zero. Otherwise the seconds just before and after 0 would
  // share a day.
  EXPECT_EQ(HelperFuncs::GetDayBySeconds(-1), -1);
  EXPECT_EQ(HelperFuncs::GetDayInterval(86399, 86400), 1);
  // The first day is taken from the second, so the result is negative when the first is later: 1 -
  // 3 = -2.
  EXPECT_EQ(HelperFuncs::GetDayInterval(86400 * 3, 86400), -2);
  EXPECT_TRUE(HelperFuncs::IsSameDay(86400, 2 * 86400 - 1));
  EXPECT_FALSE(HelperFuncs::IsSameDay(-1, 0));
}

TEST(HelperFuncsTest, EmailPattern) {
  // The ending may be .com or .co.uk, but one or four letters after the dot are refused, as are a
  // further sub-domain and a trailing line break.
  const std::pair<std::string_view, bool> cases[] = {
      {"player@mail.com", true},
      {"Player.One@Mail.COM", true},
      {"a-b_c.d@example.co.uk", true},
      {"x@y.info", false},
      {"x@y.c", false},
      {"x@y", false},
      {"@mail.com", false},
      {"x@@mail.com", false},
      {"x y@mail.com", false},
      {"x@mail.com.", false},
      {"x@mail.com\n", false},
      {"x@sub.mail.com", false},
      {"", false},
      {"x@mail.co.ukk", false},
  };
  for (const auto& [text, ok] : cases) EXPECT_EQ(HelperFuncs::IsEmailString(text), ok) << text;
  // A pasted novel is refused, not a stack overflow in the matcher.
  EXPECT_FALSE(HelperFuncs::IsEmailString(std::string(200000, 'a') + "@mail.com"));
  // At 249 characters the address still passes, so the length limit must not cut in below that.
  EXPECT_TRUE(HelperFuncs::IsEmailString(std::string(240, 'a') + "@mail.com"));

  // The older check asks for exactly one @ with text on both sides.
  EXPECT_TRUE(HelperFuncs::IsEmailStringOld("a@b"));
  EXPECT_FALSE(HelperFuncs::IsEmailStringOld("@b"));
  EXPECT_FALSE(HelperFuncs::IsEmailStringOld("a@"));
  EXPECT_FALSE(HelperFuncs::IsEmailStringOld("a@b@c"));
}

TEST(HelperFuncsTest, Base64Texts) {
  EXPECT_EQ(HelperFuncs::StringToBase64String("app_key"), "YXBwX2tleQ==");
  EXPECT_EQ(HelperFuncs::StringToBase64String("é"), "w6k=");
  EXPECT_EQ(HelperFuncs::Base64StringToString("w6k="), "é");
  EXPECT_EQ(HelperFuncs::Base64StringToString(""), "");
  EXPECT_EQ(HelperFuncs::Base64StringToString("/w=="), "\xEF\xBF\xBD") << "bad UTF-8 is replaced";
  Log::Clear();
  EXPECT_FALSE(HelperFuncs::Base64StringToString("w6k"));
  EXPECT_NE(LastLogLine().find("[error] Base64StringToString"), std::string::npos);
  // Bytes are read as unsigned, so 0x80 and 0xFF become 128 and 255 rather than negative numbers.
  EXPECT_EQ(HelperFuncs::Base64StringToInt32s("AH+A/w=="), (std::vector<int32_t>{0, 127, 128, 255}));
  EXPECT_FALSE(HelperFuncs::Base64StringToInt32s("!!!!"));
}

TEST(HelperFuncsTest, NotificationGoesToTheLogInYellow) {
  Log::Clear();
  HelperFuncs::ShowNotification("<color=#00FFDFFF>Failed</color>");
  // Markup inside the message is passed on unchanged within the yellow tag.
  EXPECT_EQ(LastLogLine(), "[info] <color=yellow>ShowNotification = <color=#00FFDFFF>Failed</color></color>");
}

TEST(HelperFuncsTest, FloatsPointsAndCharacters) {
  // The tolerance lies around 0.01: a difference of 0.009 counts as equal and 0.011 does not.
  EXPECT_TRUE(HelperFuncs::IsFloatEquals(1.0f, 1.009f));
  EXPECT_FALSE(HelperFuncs::IsFloatEquals(1.0f, 1.011f));
  EXPECT_TRUE(HelperFuncs::IsFloatZero(-0.005f));
  EXPECT_TRUE(HelperFuncs::IsVector3Equals({1, 2, 3}, {1.005f, 2, 3}));
  EXPECT_FALSE(HelperFuncs::IsVector3Equals({1, 2, 3}, {1, 2, 4}));
  EXPECT_TRUE(HelperFuncs::IsVector3EqualsXY({1, 2, 3}, {1, 2, 4}));
  // A quarter turn at radius 2 leads from the centre (1,1) to (1,3). The comparison is loose
  // because the float angle is not exact.
  const auto p = HelperFuncs::GetCirclePoint2({1, 1}, 2, static_cast<float>(HelperFuncs::PI2 / 4));
  EXPECT_NEAR(p.x, 1, 1e-5);
  EXPECT_NEAR(p.y, 3, 1e-5);
  const auto q = HelperFuncs::GetCirclePoint3({0, 0, 5}, 1, 0);
  EXPECT_EQ(q, Vec3(1, 0, 5));
  // The angle is random, so the loop checks what must hold for any draw: distance 5 from the
  // centre and an unchanged z.
  for (int i = 0; i < 50; ++i) {
    const auto r = HelperFuncs::GetCirclePoint3Random({2, 3, 4}, 5);
    EXPECT_NEAR(std::hypot(r.x - 2, r.y - 3), 5, 1e-4);
    EXPECT_EQ(r.z, 4);
  }
  EXPECT_TRUE(HelperFuncs::IsChineseLetter(U'支'));
  EXPECT_FALSE(HelperFuncs::IsChineseLetter(U'a'));
  // A Chinese character of an extension block, which lies outside the range that this helper
  // accepts.
  EXPECT_FALSE(HelperFuncs::IsChineseLetter(0x3400));
  EXPECT_TRUE(HelperFuncs::IsValidChar(U'a'));
  EXPECT_TRUE(HelperFuncs::IsValidChar(U'ş'));
  for (char32_t c : {U'<', U'>', U'"', U'&', U'\n', char32_t{0x7F}}) EXPECT_FALSE(HelperFuncs::IsValidChar(c));
  EXPECT_TRUE(HelperFuncs::IsValidFileNameChar(U'-'));
  for (char32_t c : {U'/', U'\\', U':', U'*', U'?', char32_t{0}}) EXPECT_FALSE(HelperFuncs::IsValidFileNameChar(c));
}

}  // namespace
}  // namespace qm
