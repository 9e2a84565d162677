#pragma once

#include <string>
#include <string_view>

#include "screens/text/language.h"
#include "screens/text/word_ids.h"

namespace qm {

class TextTable;

// The game's text facility: the text table (text/words.json, built from po/) and the current language
// (English until the start-up applies the player's choice or the system's language). The table
// is also the main TextTable, through which the ad layer and the payment screens translate.
class Localization {
 public:
  // Key-based lookup used while preparing panel labels: the key never changes the result.
  static std::string getLocalString(std::string_view key, std::string_view defaultText);

  // Reads the table (at start-up; the first lookup reads the default one if nobody did). A bad
  // file is logged and the texts stay as they were.
  static bool LoadTable(const std::string& path);
  // The table among the data files, and the deployment setting that moves it.
  static constexpr const char* kTextTableSetting = "text_table";
  static constexpr const char* kTableFile = "text/words.json";
  // Empty when there is no table.
  static std::string DefaultTablePath();

  // The text of `id` in the current language (English when that translation is missing).
  static std::string GetText(WordIDs id);
  // Any other text of the table: keyed by its English words (or an identifier of its own).
  static std::string GetText(std::string_view key);
  static void SetLanguage(Language language);
  static Language CurrentLanguage() { return current_; }

  static const TextTable& Table();

 private:
  static TextTable& MutableTable();

  static inline Language current_ = Language::English;
};

}  // namespace qm
