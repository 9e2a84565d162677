/*
 * Collects independent helpers for identifiers, money and time texts, day arithmetic, geometry,
 * compression and digests. The cash functions first cut the amount to four decimals and differ in
 * how they then round to cents. Compression runs text through zlib and then Base64, and unpacking
 * reverses the two steps. The user id comes from a source that must be set beforehand; until then
 * it is 0.
 */
#include "net/util/helper_funcs.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <regex>
#include <utility>

#include "engine/core/random.h"
#include "net/util/base64.h"
#include "net/util/culture_converter.h"
#include "net/util/debug_log.h"
#include "net/util/random_center.h"
#include "net/util/utf8_text.h"

namespace qm {
namespace {

// The static is created at first use, so a source can be stored even while other static objects
// are still being built.
HelperFuncs::UserIdSource& UserIdSourceSlot() {
  static HelperFuncs::UserIdSource source;
  return source;
}

std::tm LocalTime(std::chrono::system_clock::time_point now) {
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  // localtime_r fills the caller's struct, where localtime would return a buffer shared between
  // threads.
  localtime_r(&t, &local);
  return local;
}

// --- cash ---

// Cents of the amount with the digits past the fourth decimal dropped (may hold a fraction).
double TruncatedCents(double cash) { return std::floor(cash * 10000) / 100; }

// Turns cents back into units with two decimals, so 450 gives "4.50".
std::string TwoDecimals(double cents) {
  const double value = cents / 100 + 0.0;  // + 0.0 turns -0 into 0
  // The largest double has 309 digits before the point, so 400 characters also hold the sign, the
  // point and two decimals.
  char text[400];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
  if (ec != std::errc()) return "0";
  return std::string(text, end);
}

// "10.00" -> "10", "4.50" -> "4.5", "9.99" stays.
std::string TrimCash(const std::string& text) {
  const size_t dot = text.find('.');
  // Only a text with exactly two decimals is shortened; others, such as the fallback "0", pass
  // unchanged.
  if (dot == std::string::npos || dot + 3 != text.size()) return text;
  if (text[dot + 1] == '0' && text[dot + 2] == '0') return text.substr(0, dot);
  if (text[dot + 2] == '0') return text.substr(0, dot + 2);
  return text;
}

// --- time texts ---

std::string TwoDigits(int64_t v) {
  char text[24];
  // The width of 2 is a minimum: 7 gives "07" and 123 stays "123".
  std::snprintf(text, sizeof text, "%02lld", static_cast<long long>(v));
  return text;
}

// Negative spans count as zero. Hours do not wrap at 24, so 90061 gives "25:01:01".
std::string HoursMinutesSeconds(int64_t seconds) {
  const int64_t s = std::max<int64_t>(seconds, 0);
  return TwoDigits(s / 3600) + ":" + TwoDigits(s % 3600 / 60) + ":" + TwoDigits(s % 60);
}

// --- digests ---

std::string Hex(const unsigned char* bytes, size_t n, bool upper) {
  const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string out;
  out.reserve(n * 2);
  for (size_t i = 0; i < n; ++i) {
    out.push_back(digits[bytes[i] >> 4]);
    out.push_back(digits[bytes[i] & 0x0F]);
  }
  return out;
}

std::string Digest(const EVP_MD* md, std::string_view text, bool upper) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  if (EVP_Digest(text.data(), text.size(), out, &n, md, nullptr) != 1) {
    DebugLog::LogError("digest failed");
    return {};
  }
  return Hex(out, n, upper);
}

// --- zlib ---

struct ZlibResult {
  std::vector<uint8_t> bytes;
  std::string error;  // empty on success
};

ZlibResult Deflate(std::span<const uint8_t> input) {
  ZlibResult result;
  // zlib counts its input in an unsigned int, so a larger size would be cut short by the cast
  // below.
  if (input.size() > UINT_MAX) {
    result.error = "input too large";
    return result;
  }
  z_stream zs{};
  if (deflateInit(&zs, Z_DEFAULT_COMPRESSION) != Z_OK) {
    result.error = zs.msg ? zs.msg : "deflateInit failed";
    return result;
  }
  // deflateBound gives the largest possible output size, so a single call with Z_FINISH can
  // complete the stream. Any result other than Z_STREAM_END is therefore an error.
  result.bytes.resize(deflateBound(&zs, static_cast<uLong>(input.size())));
  zs.next_in = const_cast<Bytef*>(input.data());
  zs.avail_in = static_cast<uInt>(input.size());
  zs.next_out = result.bytes.data();
  zs.avail_out = static_cast<uInt>(result.bytes.size());
  const int rc = deflate(&zs, Z_FINISH);
  if (rc != Z_STREAM_END) result.error = zs.msg ? zs.msg : "deflate did not finish";
  result.bytes.resize(zs.total_out);
  deflateEnd(&zs);
  return result;
}

// Unpacks in chunks of 64 KiB until the stream ends. On an error the partial output is dropped, so
// the caller gets either the whole data or a message. Without maxBytes the output size has no
// limit.
ZlibResult Inflate(std::span<const uint8_t> input, std::optional<size_t> maxBytes) {
  ZlibResult result;
  if (input.size() > UINT_MAX) {
    result.error = "input too large";
    return result;
  }
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) {  // zlib framing: the RFC 1950 header is required
    result.error = zs.msg ? zs.msg : "inflateInit failed";
    return result;
  }
  zs.next_in = const_cast<Bytef*>(input.data());
  zs.avail_in = static_cast<uInt>(input.size());
  constexpr size_t kChunk = size_t{64} * 1024;
  int rc = Z_OK;
  while (rc != Z_STREAM_END) {
    const size_t start = result.bytes.size();
    result.bytes.resize(start + kChunk);
    zs.next_out = result.bytes.data() + start;
    zs.avail_out = static_cast<uInt>(kChunk);
    rc = inflate(&zs, Z_NO_FLUSH);
    // avail_out is the room inflate left unused. Cutting it off keeps zero bytes out of the data
    // and makes the size right for the limit check.
    result.bytes.resize(start + (kChunk - zs.avail_out));
    if (rc == Z_NEED_DICT || rc == Z_DATA_ERROR || rc == Z_MEM_ERROR || rc == Z_STREAM_ERROR) {
      result.error = zs.msg ? zs.msg : "damaged zlib data";
      break;
    }
    // Checking after each chunk stops a small input that unpacks to a huge one: the buffer never
    // holds more than one chunk beyond the limit.
    if (maxBytes && result.bytes.size() > *maxBytes) {
      result.error = "unpacked data exceeds " + std::to_string(*maxBytes) + " bytes";
      break;
    }
    // Room left in the output with no input remaining means that nothing more can come, yet the
    // stream has not ended. A full chunk is different: inflate may still hold output, so the loop
    // goes round again.
    if (rc == Z_BUF_ERROR || (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0)) {
      result.error = "truncated zlib stream";
      break;
    }
  }
  if (result.error.empty() && zs.avail_in != 0) result.error = "data after the end of the zlib stream";
  inflateEnd(&zs);
  if (!result.error.empty()) result.bytes.clear();
  return result;
}

}  // namespace

// --- identifiers ---

void HelperFuncs::SetUserIdSource(UserIdSource source) { UserIdSourceSlot() = std::move(source); }

int32_t HelperFuncs::GetUserId() {
  const UserIdSource& source = UserIdSourceSlot();
  return source ? source() : 0;
}

std::string HelperFuncs::GetTimeStamp() { return GetTimeStamp(std::chrono::system_clock::now()); }

std::string HelperFuncs::GetTimeStamp(std::chrono::system_clock::time_point now) {
  const auto utcMs = std::chrono::round<std::chrono::milliseconds>(now.time_since_epoch()).count();
  // The local UTC offset is added, so the result is local clock time in milliseconds and not Unix
  // time. At UTC+2 it is 7200000 larger.
  const int64_t offsetMs = static_cast<int64_t>(LocalTime(now).tm_gmtoff) * 1000;
  return std::to_string(static_cast<int64_t>(utcMs) + offsetMs);
}

std::string HelperFuncs::GenerateOrderId(int64_t userId) {
  return GenerateOrderId(userId, std::chrono::system_clock::now());
}

std::string HelperFuncs::GenerateOrderId(int64_t userId, std::chrono::system_clock::time_point now) {
  RandomCenter::Instance();  // its creation seeds the shared generator
  // The date and the time stamp are made from the same moment, so they cannot fall on different
  // days around midnight.
  const std::tm local = LocalTime(now);
  // tm_year counts from 1900 and tm_mon from 0. Month and day are not padded, so an id made on 5
  // March 2024 starts with "2024-3-5-".
  return std::to_string(local.tm_year + 1900) + "-" + std::to_string(local.tm_mon + 1) + "-" +
         std::to_string(local.tm_mday) + "-" + GetTimeStamp(now) + "-" + std::to_string(Random::Range(100000, 999999)) +
         "-" + std::to_string(userId);
}

std::string HelperFuncs::CreateRandomIds(int count) {
  if (count < 1) return {};
  const size_t n = DistinctIdTable.size();
  // For a table of 62 characters the limit would be 248, and bytes 248 to 255 would be skipped.
  // The table must hold 1 to 256 characters: with more, the limit is 0 and the loop below never
  // ends.
  const unsigned limit = 256 - 256 % n;  // reject the top bytes so each character is equally likely
  std::string out;
  out.reserve(static_cast<size_t>(count));
  unsigned char pool[64];
  // Skipped bytes make the yield of a pool uncertain, so new pools are drawn until the text is
  // full. If the generator fails, the part already built is given up.
  while (out.size() < static_cast<size_t>(count)) {
    if (RAND_bytes(pool, sizeof pool) != 1) {
      DebugLog::LogError("CreateRandomIds: no random bytes");
      return {};
    }
    for (unsigned char b : pool) {
      if (b < limit && out.size() < static_cast<size_t>(count)) out.push_back(DistinctIdTable[b % n]);
    }
  }
  return out;
}

// --- text and Base64 ---

std::string HelperFuncs::StringToBase64String(std::string_view text) { return Base64::Encode(Utf8Text::AsBytes(text)); }

std::optional<std::string> HelperFuncs::Base64StringToString(std::string_view base64) {
  const auto bytes = Base64::Decode(base64);
  if (!bytes) {
    DebugLog::LogError("Base64StringToString: the text is not Base64");
    return std::nullopt;
  }
  return Utf8Text::Decode(*bytes);
}

std::optional<std::vector<int32_t>> HelperFuncs::Base64StringToInt32s(std::string_view base64) {
  const auto bytes = Base64::Decode(base64);
  if (!bytes) {
    DebugLog::LogError("Base64StringToInt32s: the text is not Base64");
    return std::nullopt;
  }
  // Each byte becomes one number from 0 to 255; bytes are not joined into larger integers.
  return std::vector<int32_t>(bytes->begin(), bytes->end());
}

bool HelperFuncs::IsEmailString(std::string_view text) {
  // No address is longer (RFC 5321), and the regex engine recurses per character.
  constexpr size_t kMaxAddress = 254;
  if (text.size() > kMaxAddress) return false;
  // Compiled once, at the first call. The domain is one label of letters and digits, an ending of
  // two or three letters and perhaps another of two, so hyphens in the domain and longer endings
  // do not match.
  static const std::regex mailReg(R"(^([0-9A-Za-z\-_\.]+)@([0-9a-z]+\.[a-z]{2,3}(\.[a-z]{2})?)$)");
  // The domain part of the pattern knows only lower-case letters, so the text is lowered first.
  // Only ASCII letters change, whatever the locale.
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return std::regex_match(lower, mailReg);
}

bool HelperFuncs::IsEmailStringOld(std::string_view text) {
  const size_t at = text.find(emailString1);
  // The separator must occur exactly once, with text on both sides. The steps of + 1 treat it as
  // one character long.
  return at != std::string_view::npos && at > 0 && at + 1 < text.size() &&
         text.find(emailString1, at + 1) == std::string_view::npos;
}

void HelperFuncs::ShowNotification(std::string_view text) {
  // The text goes to the log and nowhere else.
  DebugLog::Yellow(std::string("ShowNotification = ").append(text));
}

// --- cash ---

std::string HelperFuncs::AutoDoubleCash(double cash) { return AutoDoubleCash(cash, 0); }

std::string HelperFuncs::AutoDoubleCash(double cash, double tolerance) {
  const double cents = TruncatedCents(cash);
  // Goes up to the next cent only if the part beyond the whole cent exceeds the tolerance, which
  // is given in cash units. 4.501 is 450.1 cents: tolerance 0 gives "4.51" and tolerance 0.005
  // gives "4.5". The floor keeps a large tolerance from taking off whole cents.
  const double raised = std::max(std::floor(cents), std::ceil(cents - tolerance * 100));
  return TrimCash(TwoDecimals(raised));
}

std::string HelperFuncs::AutoDoubleCashEx(std::string_view cash) {
  const auto value = CultureConverter::ToDouble(cash);
  if (!value) {
    DebugLog::LogError(std::string("AutoDoubleCashEx: not a number: ").append(cash));
    return {};
  }
  return AutoDoubleCash(*value);
}

std::string HelperFuncs::AutoDoubleCash45(double cash) {
  // Rounds to the nearest cent instead of up: 4.501 gives "4.5" and 4.506 gives "4.51".
  return TrimCash(TwoDecimals(std::round(TruncatedCents(cash))));
}

// Rounds like AutoDoubleCash without a tolerance but keeps both decimals, so 4.5 gives "4.50".
std::string HelperFuncs::AutoDoubleCashOld(double cash) { return TwoDecimals(std::ceil(TruncatedCents(cash))); }

double HelperFuncs::DoubleCashUp(double cash) { return std::ceil(TruncatedCents(cash)) / 100; }

std::string HelperFuncs::CurrencyToStringStart0(int type, double value) {
  if (type == 0) return "$" + AutoDoubleCash(value);
  if (type == 2) {
    const double whole = std::trunc(value);
    // Converting a double outside the int64_t range is undefined, so such values, and NaN, print
    // as "0%". The upper test is a strict one because the largest int64_t becomes 2^63 as a
    // double, which is already too big.
    const bool fits = whole >= static_cast<double>(std::numeric_limits<int64_t>::min()) &&
                      whole < static_cast<double>(std::numeric_limits<int64_t>::max());
    return (fits ? std::to_string(static_cast<int64_t>(whole)) : std::string("0")) + "%";
  }
  char text[64];
  // With no format given, to_chars writes the shortest text that reads back as the same value, so
  // 2.5 stays "2.5".
  const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  return ec == std::errc() ? std::string(text, end) : std::string("0");
}

std::string HelperFuncs::NumberToDotNumber(int32_t number) {
  std::string text = std::to_string(number);
  // The minus sign is not a digit: -123 stays as it is, while -1234 becomes "-1,234".
  const size_t digits = text.size() - (number < 0 ? 1 : 0);
  if (digits >= 4) text.insert(text.size() - 3, ",");
  return text;
}

// --- time texts ---

std::string HelperFuncs::SecondsToTimeString(int32_t seconds) {
  // Negative input shows as "00:00". Minutes do not wrap into hours, so 3700 gives "61:40".
  const int64_t s = std::max<int64_t>(seconds, 0);
  return TwoDigits(s / 60) + ":" + TwoDigits(s % 60);
}

std::string HelperFuncs::TimeSpanToDate(int64_t seconds) {
  if (seconds >= int64_t{2} * day_sec) return std::to_string(seconds / day_sec) + " Days";
  // Exactly one day is not above day_sec and falls through to the clock form. Two hours past a day
  // gives "1Day2h", and less than an hour past it gives "1 Day".
  if (seconds > day_sec) {
    const int64_t hours = seconds / hour_sec - 24;
    return hours < 1 ? "1 Day" : "1Day" + std::to_string(hours) + "h";
  }
  return HoursMinutesSeconds(seconds);
}

std::string HelperFuncs::TimeSpanToIn24Hour(int64_t seconds) { return HoursMinutesSeconds(seconds); }

std::string HelperFuncs::TimeSpanToFullDate(int64_t seconds) {
  // Clamping before the split keeps a minus sign out of both parts: -5 gives "0d:00:00:00".
  const int64_t s = std::max<int64_t>(seconds, 0);
  return std::to_string(s / day_sec) + "d:" + HoursMinutesSeconds(s % day_sec);
}

// --- day arithmetic ---

int HelperFuncs::GetDaysInYear(int year) {
  // Century years are leap years only when divisible by 400: 2000 has 366 days and 1900 has 365.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return leap ? 366 : 365;
}

int64_t HelperFuncs::GetDayBySeconds(int64_t seconds) {
  // Integer division cuts toward zero, so -1 would land on day 0; its negative remainder moves it
  // to day -1.
  int64_t day = seconds / day_sec;
  if (seconds % day_sec < 0) --day;  // days before 1970 round down too
  return day;
}

int64_t HelperFuncs::GetDayInterval(int64_t fromSeconds, int64_t toSeconds) {
  // Counts the midnights between the two times, not spans of 24 hours: a second before and a
  // second after midnight are 1 day apart. The result is negative when the second time lies on an
  // earlier day.
  return GetDayBySeconds(toSeconds) - GetDayBySeconds(fromSeconds);
}

bool HelperFuncs::IsSameDay(int64_t a, int64_t b) { return GetDayBySeconds(a) == GetDayBySeconds(b); }

// --- numbers and points ---

bool HelperFuncs::IsFloatEquals(float a, float b) { return std::fabs(a - b) < IsFloatEqualsDifference; }

bool HelperFuncs::IsFloatZero(float a) { return IsFloatEquals(a, 0); }

bool HelperFuncs::IsVector3Equals(Vec3 a, Vec3 b) { return IsVector3EqualsXY(a, b) && IsFloatEquals(a.z, b.z); }

bool HelperFuncs::IsVector3EqualsXY(Vec3 a, Vec3 b) { return IsFloatEquals(a.x, b.x) && IsFloatEquals(a.y, b.y); }

Vec2 HelperFuncs::GetCirclePoint2(Vec2 center, float radius, float radians) {
  // Angle 0 lies on the positive x side of the centre, and growing angles turn toward positive y.
  return center + Vec2(std::cos(radians), std::sin(radians)) * radius;
}

Vec3 HelperFuncs::GetCirclePoint3(Vec3 center, float radius, float radians) {
  const Vec2 p = GetCirclePoint2({center.x, center.y}, radius, radians);
  // The circle lies in the xy plane, so z is taken over from the centre.
  return {p.x, p.y, center.z};
}

Vec3 HelperFuncs::GetCirclePoint3Random(Vec3 center, float radius) {
  return GetCirclePoint3(center, radius, Random::Range(0.0f, static_cast<float>(PI2)));
}

// --- characters ---

bool HelperFuncs::IsChineseLetter(char32_t c) { return c >= 0x4E00 && c <= 0x9FFF; }

// Control characters are refused by their range, so the table needs to list only printable ones.
bool HelperFuncs::IsValidChar(char32_t c) {
  return c >= 0x20 && c != 0x7F && InvalidCustomTextChars.find(c) == std::u32string_view::npos;
}

bool HelperFuncs::IsValidFileNameChar(char32_t c) {
  return c >= 0x20 && c != 0x7F && InvalidFileNameChars.find(c) == std::u32string_view::npos;
}

// --- zlib ---

std::string HelperFuncs::ZipCompress(std::string_view text) {
  // Empty text gives empty text without a log line. For other input an empty result means that
  // packing failed.
  if (text.empty()) return {};
  const ZlibResult packed = Deflate(Utf8Text::AsBytes(text));
  if (!packed.error.empty()) {
    DebugLog::LogError("ZipCompress fail " + packed.error);
    return {};
  }
  DebugLog::Log("ZipCompress compressedData.Length = " + std::to_string(packed.bytes.size()));
  return Base64::Encode(packed.bytes);
}

std::string HelperFuncs::ZipDecompress(std::string_view text, std::optional<size_t> maxBytes) {
  if (text.empty()) return {};
  const auto packed = Base64::Decode(text);
  if (!packed) {
    DebugLog::LogError("ZipDecompress fail the text is not Base64");
    return {};
  }
  // The limit applies to the unpacked bytes, not to the Base64 text or the packed data.
  const ZlibResult unpacked = Inflate(*packed, maxBytes);
  if (!unpacked.error.empty()) {
    DebugLog::LogError("ZipDecompress fail " + unpacked.error);
    return {};
  }
  std::span<const uint8_t> bytes = unpacked.bytes;
  constexpr uint8_t kBom[] = {0xEF, 0xBB, 0xBF};
  // The byte order mark marks the encoding and is not content, so it is taken off before decoding.
  if (bytes.size() >= 3 && std::equal(kBom, kBom + 3, bytes.begin())) bytes = bytes.subspan(3);
  return Utf8Text::Decode(bytes);
}

// --- digests ---

std::string HelperFuncs::Hash(std::string_view text) { return Digest(EVP_sha1(), text, true); }

// The two MD5 forms differ only in the case of their hex digits. As with Hash, a failed digest
// gives empty text.
std::string HelperFuncs::GetMD5x2(std::string_view text) { return Digest(EVP_md5(), text, false); }

std::string HelperFuncs::GetMD5X2(std::string_view text) { return Digest(EVP_md5(), text, true); }

}  // namespace qm
