/*
 * Parses parameter values with std::from_chars, which ignores the locale and accepts neither
 * leading spaces nor a plus sign.
 */
#include "number_text.h"

#include <charconv>
#include <cmath>

namespace qm::sandbox {

namespace {

// The parse must stop exactly at the end of the text: "12" gives 12, while "12x", an empty text
// and a value outside T's range give nothing.
template <typename T>
std::optional<T> Whole(std::string_view text) {
  T value{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<int64_t> NumberText::ToInt64(std::string_view text) { return Whole<int64_t>(text); }

std::optional<int32_t> NumberText::ToInt32(std::string_view text) { return Whole<int32_t>(text); }

std::optional<double> NumberText::ToDouble(std::string_view text) {
  double value = 0;
  const char* end = text.data() + text.size();
  // The fixed format knows no exponent, so "1e3" stops at the "e" and is refused. The finite check
  // drops "inf" and "nan", which from_chars accepts.
  auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

}  // namespace qm::sandbox
