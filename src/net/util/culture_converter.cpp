/*
 * Parses numbers with from_chars, which ignores the locale. The text is trimmed, copied without
 * its grouping commas, and accepted only if the whole copy reads as a finite number.
 */
#include "net/util/culture_converter.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace qm {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

template <typename T>
std::optional<T> Parse(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  // Group separators are allowed only in the integer digits.
  std::string digits;
  bool inInteger = true;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ',') {
      // The last kept character must be a digit, but group sizes are not checked: "1,2" reads as
      // 12, while "1.5,0" gives nothing.
      if (!inInteger || i == 0 || digits.empty() || digits.back() < '0' || digits.back() > '9') {
        return std::nullopt;
      }
      continue;
    }
    if (c == '.' || c == 'e' || c == 'E') inInteger = false;
    digits.push_back(c);
  }
  if (digits.empty() || (digits[0] != '-' && digits[0] != '.' && (digits[0] < '0' || digits[0] > '9'))) {
    return std::nullopt;  // from_chars would take "inf" and "nan"
  }
  T value{};
  const char* end = digits.data() + digits.size();
  const auto [ptr, ec] = std::from_chars(digits.data(), end, value, std::chars_format::general);
  // Without the end check "12abc" would pass as 12. The finite check stops "-inf", which gets past
  // the test of the first character.
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

std::optional<float> CultureConverter::ToSingle(std::string_view text) { return Parse<float>(text); }

std::optional<double> CultureConverter::ToDouble(std::string_view text) { return Parse<double>(text); }

}  // namespace qm
