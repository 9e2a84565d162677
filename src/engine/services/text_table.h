#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace qm {

// Texts by identifier, one translation per language, read from a UTF-8 JSON table:
//   { "Identifier": { "en": "Settings", "fr": "Paramètres", ... }, ... }
// Lookups are in the current language; a text missing there comes from the fallback language
// (with a log line, once per identifier and language).
class TextTable {
 public:
  explicit TextTable(std::string fallbackLanguage = "en");
  // A copy is never the main table; the main table going away leaves none.
  ~TextTable();
  TextTable(const TextTable&) = default;
  TextTable& operator=(const TextTable&) = default;
  TextTable(TextTable&&) = default;
  TextTable& operator=(TextTable&&) = default;

  // The table the game shows its texts from, for the parts that cannot see the game (the ad
  // layer, the payment screens); nullptr until one is named.
  static TextTable* Main() { return main_; }
  void MakeMain() { main_ = this; }
  // What a player sees for `key` (a text keyed by its English words, or an identifier): the main
  // table's text in its language, else `key` itself.
  static std::string Translate(std::string_view key);

  // Replaces the texts with those of the file. A file that cannot be read or is not such a table
  // is logged and leaves the texts as they were (false); a bad entry is logged and skipped.
  bool Load(const std::string& path);
  bool Parse(std::string_view json, std::string_view origin);

  const std::string& Language() const { return language_; }
  void SetLanguage(std::string language) { language_ = std::move(language); }
  const std::string& FallbackLanguage() const { return fallback_; }

  // The text of `id` in the current language, else in the fallback language, else `id` itself.
  std::string Text(std::string_view id) const;
  // The text of `id` in `language` exactly; nullptr when the table has none.
  const std::string* Find(std::string_view id, std::string_view language) const;

 private:
  using Translations = std::map<std::string, std::string, std::less<>>;

  std::map<std::string, Translations, std::less<>> texts_;
  std::string fallback_;
  std::string language_;
  mutable std::set<std::pair<std::string, std::string>> reported_;

  static inline TextTable* main_ = nullptr;
};

}  // namespace qm
