/*
 * Maps the environment's locale settings to one of the game's languages. Pick tries the variables
 * in order of precedence, and FromLocale reduces each name to a language code and looks it up.
 */
#include "screens/text/system_language.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace qm {
namespace {

std::string Lower(std::string_view s) {
  std::string out;
  for (char c : s) out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return out;
}

}  // namespace

Language SystemLanguage::FromEnvironment() {
  return Pick(std::getenv("LANGUAGE"), std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

Language SystemLanguage::Pick(const char* language, const char* lcAll, const char* lcMessages, const char* lang) {
  if (language && *language) {
    std::string_view list(language);
    while (!list.empty()) {
      const size_t colon = list.find(':');
      // Unsupported entries are skipped: "pt_BR:fr" gives French. If none fits, the variables
      // below decide.
      if (const auto found = FromLocale(list.substr(0, colon))) return *found;
      list = colon == std::string_view::npos ? std::string_view{} : list.substr(colon + 1);
    }
  }
  // The first non-empty one settles it, even as English: LC_ALL "pt_BR" hides LANG "fr_FR".
  for (const char* v : {lcAll, lcMessages, lang})
    if (v && *v) return FromLocale(v).value_or(Language::English);
  return Language::English;
}

std::optional<Language> SystemLanguage::FromLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier]
  const std::string name = Lower(locale.substr(0, locale.find_first_of(".@")));
  // "zh_CN.UTF-8" is "zh_cn" by now and splits into "zh" and "cn".
  const std::string code = name.substr(0, name.find_first_of("_-"));
  const std::string rest = code.size() < name.size() ? name.substr(code.size() + 1) : std::string();
  // Needs its own branch: the table's code is "zh-Hans", which a code cut at the hyphen cannot
  // equal.
  if (code == "zh") {
    // Simplified Chinese only: the mainland and Singapore, or the script named.
    if (rest.empty() || rest == "cn" || rest == "sg" || rest == "hans" || rest.rfind("hans", 0) == 0)
      return Language::ChineseSimplified;
    return std::nullopt;
  }
  for (int i = 0; i < kLanguageCount; ++i)
    if (code == kLanguageCodes[static_cast<size_t>(i)]) return static_cast<Language>(i);
  return std::nullopt;
}

}  // namespace qm
