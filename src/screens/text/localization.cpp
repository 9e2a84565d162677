/*
 * Routes table lookups to one TextTable, created on first use and filled from the default file
 * unless LoadTable came first.
 */
#include "screens/text/localization.h"

#include "engine/services/data_files.h"
#include "engine/services/text_table.h"

namespace qm {
namespace {

bool tableRead = false;

}  // namespace

std::string Localization::getLocalString(std::string_view /*key*/, std::string_view defaultText) {
  return std::string(defaultText);
}

TextTable& Localization::MutableTable() {
  static TextTable table(std::string(LanguageCode(Language::English)));
  // The ad layer and the payment screens translate through it too.
  table.MakeMain();
  if (!tableRead) {
    // Set before the outcome is known, so a file that fails to load is not tried again at each
    // lookup.
    tableRead = true;
    table.Load(DefaultTablePath());
  }
  return table;
}

const TextTable& Localization::Table() { return MutableTable(); }

bool Localization::LoadTable(const std::string& path) {
  // Marked first, or MutableTable would read the default file before this one.
  tableRead = true;
  return MutableTable().Load(path);
}

std::string Localization::DefaultTablePath() { return DataFiles::Locate(kTextTableSetting, kTableFile); }

std::string Localization::GetText(WordIDs id) { return MutableTable().Text(WordName(id)); }

std::string Localization::GetText(std::string_view key) { return MutableTable().Text(key); }

void Localization::SetLanguage(Language language) {
  current_ = language;
  MutableTable().SetLanguage(std::string(LanguageCode(language)));
}

}  // namespace qm
