/*
 * Joins the template's texts with their translations into one JSON object; catalogues are held by
 * reference and read only when Json runs, so they must outlive the table.
 */
#include "word_table.h"

#include <filesystem>
#include <nlohmann/json.hpp>

namespace qm {

WordTable::WordTable(const PoCatalogue& pot) : pot_(pot) {}

void WordTable::AddLanguage(std::string key, const PoCatalogue& catalogue) {
  languages_.emplace_back(std::move(key), &catalogue);
}

bool WordTable::Json(std::string& out, std::string& error) const {
  nlohmann::ordered_json table = nlohmann::ordered_json::object();
  for (const PoEntry& text : pot_.Entries()) {
    if (!text.hasContext) continue;
    // Creates the row on first use; a repeated context writes into the same row.
    nlohmann::ordered_json& row = table[text.context];
    row["en"] = text.id;
    for (const auto& [key, catalogue] : languages_) {
      const PoEntry* found = catalogue->Find(text);
      if (found && !found->fuzzy && !found->text.empty()) row[key] = found->text;
    }
  }
  try {
    // dump throws on invalid UTF-8 before the assignment, so `out` then keeps its old value.
    out = table.dump(2) + "\n";
  } catch (const nlohmann::json::exception& e) {
    error = std::string("a text is not UTF-8: ") + e.what();
    return false;
  }
  return true;
}

std::string WordTable::KeyOf(const PoCatalogue& catalogue, const std::string& path) {
  std::string key = catalogue.Header("X-Quillomar-Table-Key");
  // Folders and the last extension go: "po/de.po" gives "de".
  return key.empty() ? std::filesystem::path(path).stem().string() : key;
}

}  // namespace qm
