/*
 * Checks the shipped table of texts rather than the code that reads it: that it is complete, that
 * its keys and formats hold, that each script is the right one and that the fonts can draw it.
 * Most tests read it through TextTable, as the game does. One parses the JSON itself, because only
 * the raw file shows extra keys and languages. Nearly all walk every pair of word and language, so
 * a new word or language is covered as soon as the counts include it.
 */
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/sdl/font_library.h"
#include "engine/sdl/sdl_library.h"
#include "engine/services/text_table.h"
#include "screens/text/language.h"
#include "screens/text/localization.h"
#include "screens/text/word_ids.h"

namespace qm {
namespace {

// The game's own table, read as the game reads it.
const TextTable& Words() {
  // Loaded on the first call and then shared by all tests here. If the load fails, the test that
  // happened to call first reports it, and the others find their texts missing.
  static const TextTable table = [] {
    TextTable t;
    EXPECT_TRUE(t.Load(Localization::DefaultTablePath()));
    return t;
  }();
  return table;
}

// A missing text and an empty one both come out as an empty string, which the completeness test
// rejects. Find is used because Text would hide a gap behind the English fallback.
std::string Text(WordIDs id, Language language) {
  const std::string* text = Words().Find(WordName(id), LanguageCode(language));
  return text ? *text : std::string();
}

// Expects well-formed UTF-8, as the lead byte alone decides how many bytes are taken. For é, the
// bytes C3 A9, extra is 1, C3 & 1F gives 3, and 3 << 6 with the low six bits of A9 (29 hex) gives
// E9.
std::vector<uint32_t> CodePoints(const std::string& s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    const int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    uint32_t cp = extra == 0 ? c : c & (0x3Fu >> extra);
    // The second condition stops at the end of the string if the last character is cut short.
    for (int k = 1; k <= extra && i + static_cast<size_t>(k) < s.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3Fu);
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

TEST(WordsTable, EveryTextInEveryLanguage) {
  for (int w = 0; w < kWordCount; ++w) {
    for (int l = 0; l < kLanguageCount; ++l) {
      const auto id = static_cast<WordIDs>(w);
      const auto language = static_cast<Language>(l);
      EXPECT_FALSE(Text(id, language).empty()) << WordName(id) << " in " << LanguageCode(language);
    }
  }
}

// Beside the identifiers, the table holds the other texts a player sees, each keyed by its
// English words (which the program shows as they are in English).
TEST(WordsTable, TheFileHoldsTheIdentifiersAndEnglishKeyedTextsInEveryLanguage) {
  std::ifstream file(Localization::DefaultTablePath());
  // With exceptions turned off, a file that is missing or broken gives a discarded value, which
  // the is_object check then catches.
  const nlohmann::json doc = nlohmann::json::parse(file, nullptr, false);
  ASSERT_TRUE(doc.is_object());
  std::set<std::string> ids;
  const std::set<std::string> identifiers(kWordNames.begin(), kWordNames.end());
  const std::set<std::string> languages(kLanguageCodes.begin(), kLanguageCodes.end());
  for (const auto& [id, entry] : doc.items()) {
    ids.insert(id);
    std::set<std::string> got;
    for (const auto& [language, text] : entry.items()) {
      got.insert(language);
      EXPECT_FALSE(text.get<std::string>().empty()) << id << " in " << language;
    }
    // Comparing whole sets catches a language too many as well as one too few.
    EXPECT_EQ(got, languages) << id;
    if (!identifiers.count(id)) {
      // Such a key is itself the English text, so a change to one without the other is an error.
      EXPECT_EQ(entry.value("en", ""), id) << "a text keyed by other words than its own";
    }
  }
  // The other direction: the loop above sees only what the file has, not an identifier that it
  // lacks.
  for (const std::string& id : identifiers) EXPECT_TRUE(ids.count(id)) << id;
  for (const char* shown :
       {"Ads and your data", "Reward in {0} s", "Total (USD)", "Credit card", "Contact us", "Card Number",
        "Please enter the correct credit card number", "Secure payment", "AWESOME!", "Best"})
    EXPECT_TRUE(ids.count(shown)) << shown;
}

// The other tests would accept two texts that had changed places; a few known words in each
// language guard against that.
TEST(WordsTable, SpotChecks) {
  struct Case {
    WordIDs id;
    Language language;
    const char* text;
  };
  const Case cases[] = {
      {WordIDs::Pause_title, Language::English, "Paused"},
      {WordIDs::SettingPanel_title, Language::French, "Paramètres"},
      {WordIDs::RatePanel_later, Language::Spanish, "Más tarde"},
      {WordIDs::SettingPanel_sound, Language::Turkish, "Ses"},
      {WordIDs::Reward_title, Language::ChineseSimplified, "奖励"},
      {WordIDs::Pause_title, Language::Korean, "일시 정지"},
      {WordIDs::SettingPanel_lang, Language::Russian, "Язык"},
      {WordIDs::Reward_des_hint, Language::English, "You got Hint ×{0}!"},
      // "it" is the game, not the star.
      {WordIDs::RatePanel_des1, Language::Russian, "Нажмите на звезду, чтобы оценить игру."},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(c.id, c.language), c.text) << WordName(c.id);
}

TEST(WordsTable, RewardTextsAreFormatsWithOneCount) {
  for (WordIDs id : {WordIDs::Reward_des_remove, WordIDs::Reward_des_hint, WordIDs::Reward_des_undo}) {
    for (int l = 0; l < kLanguageCount; ++l) {
      const std::string text = Text(id, static_cast<Language>(l));
      const size_t at = text.find("{0}");
      EXPECT_NE(at, std::string::npos) << WordName(id) << " " << kLanguageCodes[static_cast<size_t>(l)];
      // Looks for a second opening brace after the first placeholder, so a text with {1} fails
      // too. If there was no {0}, at + 1 wraps round to 0 and the search simply covers the whole
      // text.
      EXPECT_EQ(text.find('{', at + 1), std::string::npos) << text;
    }
  }
}

// English words left in a table of another script are untranslated.
TEST(WordsTable, NonLatinLanguagesUseTheirOwnScript) {
  for (Language language : {Language::ChineseSimplified, Language::Korean, Language::Russian}) {
    for (int w = 0; w < kWordCount; ++w) {
      const std::string text = Text(static_cast<WordIDs>(w), language);
      for (char c : text) {
        // Bytes of a multi-byte UTF-8 character are all 80 hex or above, so testing single bytes
        // finds only real Latin letters.
        EXPECT_FALSE((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) << text << " in " << LanguageCode(language);
      }
    }
  }
}

// Each text is drawn in one face, the one the renderer picks for it: that face must have every
// glyph, and it is DejaVu Sans for Latin, Turkish and Cyrillic, Noto Sans CJK for the others.
TEST(WordsTable, EveryGlyphOfEveryLanguageRenders) {
  // SDL is set up before the font library and, being declared first, is torn down after it.
  SdlLibrary sdl(false);
  ASSERT_TRUE(sdl.ok()) << sdl.error();
  FontLibrary fonts;
  const auto check = [&](const std::string& text, FontLibrary::Face expected) {
    // Regular and bold are separate fonts, and one may lack a glyph that the other has.
    for (bool bold : {false, true}) {
      const FontLibrary::Face face = fonts.Pick(text, bold);
      EXPECT_EQ(face, expected) << text;
      TTF_Font* font = fonts.Font(face, bold, 32);
      // This leaves the lambda only, so the remaining texts are still checked.
      ASSERT_NE(font, nullptr) << "no font for " << text;
      for (uint32_t cp : CodePoints(text)) {
        if (cp <= 0x20) continue;  // spaces are not drawn
        EXPECT_TRUE(TTF_GlyphIsProvided32(font, cp)) << text << ": U+" << std::hex << cp;
      }
    }
  };
  const auto faceOf = [](Language l) {
    return l == Language::ChineseSimplified ? FontLibrary::Face::Chinese
           : l == Language::Korean          ? FontLibrary::Face::Korean
                                            : FontLibrary::Face::Latin;
  };
  for (int l = 0; l < kLanguageCount; ++l) {
    const auto language = static_cast<Language>(l);
    for (int w = 0; w < kWordCount; ++w) check(Text(static_cast<WordIDs>(w), language), faceOf(language));
    // The name each language has in the drop-down is not in the table, but it needs the same
    // glyphs.
    check(std::string(kLanguageNames[static_cast<size_t>(l)]), faceOf(language));
  }
}

}  // namespace
}  // namespace qm
