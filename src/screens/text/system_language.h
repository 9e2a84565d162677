#pragma once

#include <optional>
#include <string_view>

#include "screens/text/language.h"

namespace qm {

// The game's language from the system locale, for a first start with no choice stored: the
// first of LANGUAGE (a colon-separated list, in order of preference), LC_ALL, LC_MESSAGES and
// LANG that is set decides. A locale of none of the seven languages (or "C") is English.
class SystemLanguage {
 public:
  static Language FromEnvironment();
  // The variables' values as given (nullptr: not set).
  static Language Pick(const char* language, const char* lcAll, const char* lcMessages, const char* lang);
  // One locale name ("fr_FR.UTF-8", "zh_CN", "ko"); none when it is not one of the seven.
  static std::optional<Language> FromLocale(std::string_view locale);
};

}  // namespace qm
