#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

// The languages of the game, in the order of the language chooser.
enum class Language : int32_t { English, French, Spanish, Turkish, ChineseSimplified, Korean, Russian };

inline constexpr int kLanguageCount = 7;

// Keys of the languages in the text table.
inline constexpr std::array<std::string_view, kLanguageCount> kLanguageCodes = {"en",      "fr", "es", "tr",
                                                                                "zh-Hans", "ko", "ru"};
// Each language named in itself, as the chooser lists them.
inline constexpr std::array<std::string_view, kLanguageCount> kLanguageNames = {
    "English", "Français", "Español", "Türkçe", "简体中文", "한국어", "Русский"};

constexpr std::string_view LanguageCode(Language language) { return kLanguageCodes[static_cast<size_t>(language)]; }

inline std::vector<std::string> LanguageNames() { return {kLanguageNames.begin(), kLanguageNames.end()}; }

}  // namespace qm
