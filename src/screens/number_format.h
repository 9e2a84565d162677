#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "screens/text/language.h"

namespace qm {

// The number forms the screens show: grouped (the current language's group separator every
// three digits, no decimals: 12,345 in English) and plain (digits only).
class NumberFormat {
 public:
  static std::string Grouped(int64_t value);
  static std::string Grouped(int64_t value, Language language);
  static std::string Plain(int64_t value);
  // "," in English, Chinese and Korean; "." in Spanish and Turkish; a narrow no-break space in
  // French and a no-break space in Russian.
  static std::string_view GroupSeparator(Language language);
};

}  // namespace qm
