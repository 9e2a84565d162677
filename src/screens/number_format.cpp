/*
 * Turns integers into display text by taking the plain digits and, for the grouped form, inserting
 * the language's separator.
 */
#include "screens/number_format.h"

#include "screens/text/localization.h"

namespace qm {

std::string_view NumberFormat::GroupSeparator(Language language) {
  switch (language) {
    case Language::Spanish:
    case Language::Turkish: return ".";
    case Language::French: return "\u202F";
    case Language::Russian: return "\u00A0";
    case Language::English:
    case Language::ChineseSimplified:
    case Language::Korean: break;
  }
  return ",";
}

std::string NumberFormat::Grouped(int64_t value) { return Grouped(value, Localization::CurrentLanguage()); }

std::string NumberFormat::Grouped(int64_t value, Language language) {
  const std::string digits = Plain(value);
  // The minus sign is left out of the count, so -123 does not become -,123.
  const size_t sign = value < 0 ? 1 : 0;
  const std::string_view separator = GroupSeparator(language);
  std::string out = digits.substr(0, sign);
  const size_t count = digits.size() - sign;
  for (size_t i = 0; i < count; ++i) {
    // A separator goes in where a multiple of three digits is left: 12345 has five, so it comes at
    // i = 2.
    if (i > 0 && (count - i) % 3 == 0) out += separator;
    out += digits[sign + i];
  }
  return out;
}

std::string NumberFormat::Plain(int64_t value) { return std::to_string(value); }

}  // namespace qm
