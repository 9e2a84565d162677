#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace qm {

// Shared helpers of the server clients and payment screens: identifiers, Base64 texts, the
// e-mail check, cash and time formatting, the zlib packing of bodies and the request digests.
class HelperFuncs {
 public:
  using UserIdSource = std::function<int32_t()>;

  static constexpr std::string_view DistinctIdTable = "0123456789abcdefghijklmnopqrstuvwxyz";
  static constexpr std::string_view emailString1 = "@";
  static constexpr int hour_sec = 3600;
  static constexpr int day_sec = 86400;
  static constexpr float IsFloatEqualsDifference = 0.01f;
  static constexpr double PI2 = 2 * std::numbers::pi;
  // Characters refused in file names (besides control characters) and in texts the player
  // names things with (markup, quoting and path characters).
  static constexpr std::u32string_view InvalidFileNameChars = U"\"<>|:*?\\/";
  static constexpr std::u32string_view InvalidCustomTextChars = U"<>\"'&\\/`{}[]|";

  // --- Identifiers ---
  // The installation's user id comes from the charge hub, which registers itself here
  // (pass an empty function to detach); 0 while nobody is registered.
  static void SetUserIdSource(UserIdSource source);
  static int32_t GetUserId();
  // Milliseconds from 1970-01-01 00:00:00 to the current local wall-clock time, as text.
  static std::string GetTimeStamp();
  static std::string GetTimeStamp(std::chrono::system_clock::time_point now);
  // "yyyy-M-d-{GetTimeStamp}-{100000..999998}-{userId}" in local time.
  static std::string GenerateOrderId(int64_t userId);
  static std::string GenerateOrderId(int64_t userId, std::chrono::system_clock::time_point now);
  // `count` characters of DistinctIdTable from the cryptographic random source; empty for a
  // count below 1 (or, with an error line, when the source fails).
  static std::string CreateRandomIds(int count);

  // --- Text and Base64 ---
  static std::string StringToBase64String(std::string_view text);
  // Nothing (and an error line) when the text is not Base64.
  static std::optional<std::string> Base64StringToString(std::string_view base64);
  static std::optional<std::vector<int32_t>> Base64StringToInt32s(std::string_view base64);
  static bool IsEmailString(std::string_view text);
  // The earlier, looser check: one "@" with something on either side.
  static bool IsEmailStringOld(std::string_view text);
  // Player notices go to the log only.
  static void ShowNotification(std::string_view text);

  // --- Cash (always "." as decimal point, whatever the locale) ---
  // Raised to whole cents after dropping digits past the fourth decimal; "10", "4.5", "9.99".
  static std::string AutoDoubleCash(double cash);
  // As AutoDoubleCash, but a part of a cent up to `tolerance` (in dollars) is dropped, not raised.
  static std::string AutoDoubleCash(double cash, double tolerance);
  // AutoDoubleCash of a decimal text; empty (and an error line) when it is not a number.
  static std::string AutoDoubleCashEx(std::string_view cash);
  // Rounded half away from zero to whole cents instead of raised; trimmed as AutoDoubleCash.
  static std::string AutoDoubleCash45(double cash);
  // Raised as AutoDoubleCash, always with two decimals ("10.00").
  static std::string AutoDoubleCashOld(double cash);
  // The amount AutoDoubleCash shows, as a number.
  static double DoubleCashUp(double cash);
  // Type 0: "$" + AutoDoubleCash; type 2: whole percent "{0}%"; else the plain number.
  static std::string CurrencyToStringStart0(int type, double value);
  static std::string CurrencyToStringStart1(int type, double value) { return CurrencyToStringStart0(type, value); }
  // "," before the last three digits from 1000 on (one separator only: 1234567 -> 1234,567).
  static std::string NumberToDotNumber(int32_t number);

  // --- Time texts (negative durations show as zero) ---
  static std::string SecondsToTimeString(int32_t seconds);  // mm:ss, minutes unbounded
  static std::string TimeSpanToDate(int64_t seconds);       // "N Days", "1 Day", "1DayNh", hh:mm:ss
  static std::string TimeSpanToIn24Hour(int64_t seconds);   // hh:mm:ss
  static std::string TimeSpanToFullDate(int64_t seconds);   // "{d}d:hh:mm:ss"

  // --- Day arithmetic on Unix second counts (UTC days) ---
  static int GetDaysInYear(int year);
  static int64_t GetDayBySeconds(int64_t seconds);
  static int64_t GetDayInterval(int64_t fromSeconds, int64_t toSeconds);
  static bool IsSameDay(int64_t a, int64_t b);

  // --- Numbers and points ---
  static bool IsFloatEquals(float a, float b);
  static bool IsFloatZero(float a);
  static bool IsVector3Equals(Vec3 a, Vec3 b);
  // Same place on the drawing plane, whatever the depth.
  static bool IsVector3EqualsXY(Vec3 a, Vec3 b);
  static Vec2 GetCirclePoint2(Vec2 center, float radius, float radians);
  static Vec3 GetCirclePoint3(Vec3 center, float radius, float radians);
  static Vec3 GetCirclePoint3Random(Vec3 center, float radius);

  // --- Characters ---
  static bool IsChineseLetter(char32_t c);
  static bool IsValidChar(char32_t c);
  static bool IsValidFileNameChar(char32_t c);

  // --- zlib (RFC 1950) packing of texts, carried as Base64 ---
  // Empty for empty text or on failure (error line "ZipCompress fail ...").
  static std::string ZipCompress(std::string_view text);
  // Empty for empty text or on failure: bad Base64, no zlib header, damaged or truncated
  // data, or an unpacked size above `maxBytes` (error line "ZipDecompress fail ...").
  static std::string ZipDecompress(std::string_view text, std::optional<size_t> maxBytes = std::nullopt);

  // --- Digests of the UTF-8 bytes of a text ---
  static std::string Hash(std::string_view text);      // SHA-1, 40 upper-case hex digits
  static std::string GetMD5x2(std::string_view text);  // MD5, 32 lower-case hex digits
  static std::string GetMD5X2(std::string_view text);  // MD5, 32 upper-case hex digits
};

}  // namespace qm
