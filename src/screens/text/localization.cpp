#include "screens/text/localization.h"

#include "build_info.h"
#include "engine/services/settings.h"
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
    tableRead = true;
    table.Load(DefaultTablePath());
  }
  return table;
}

const TextTable& Localization::Table() { return MutableTable(); }

bool Localization::LoadTable(const std::string& path) {
  tableRead = true;
  return MutableTable().Load(path);
}

std::string Localization::DefaultTablePath() {
  const std::string shipped = std::string(build::kSourceDir) + "/assets/text/words.json";
  const Settings* settings = Settings::Main();
  return settings ? settings->GetString(kTextTableSetting, shipped) : shipped;
}

std::string Localization::GetText(WordIDs id) { return MutableTable().Text(WordName(id)); }

std::string Localization::GetText(std::string_view key) { return MutableTable().Text(key); }

void Localization::SetLanguage(Language language) {
  current_ = language;
  MutableTable().SetLanguage(std::string(LanguageCode(language)));
}

}  // namespace qm
