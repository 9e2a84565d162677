#pragma once

#include <string>
#include <utility>
#include <vector>

#include "po_catalogue.h"

namespace qm {

// The game's text table, built from the catalogues: one member per text of the template (an
// entry with a context, its identifier), in the template's order, holding "en" (the template's
// words) and each language's translation. A text a catalogue has not translated, or marks
// fuzzy, is left out there, so the game shows it in English.
class WordTable {
 public:
  explicit WordTable(const PoCatalogue& pot);
  void AddLanguage(std::string key, const PoCatalogue& catalogue);
  // The table as JSON (two-space indent, UTF-8 as it is, a closing newline); false with `error`
  // set when a text is not UTF-8.
  [[nodiscard]] bool Json(std::string& out, std::string& error) const;
  // The key a catalogue's texts have in the table: its "X-Quillomar-Table-Key" header (for
  // "zh-Hans" from zh_CN), else its file name without ".po".
  static std::string KeyOf(const PoCatalogue& catalogue, const std::string& path);

 private:
  const PoCatalogue& pot_;
  std::vector<std::pair<std::string, const PoCatalogue*>> languages_;
};

}  // namespace qm
