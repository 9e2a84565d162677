#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "po_catalogue.h"

namespace qm {

// What keeps a catalogue from being complete against the template: a text it lacks, leaves
// untranslated or marks fuzzy, and a translation whose placeholders ({0}, {1}, ...) are not the
// English text's.
class CatalogueCheck {
 public:
  // One line per fault, "name:line: what", none when the catalogue is complete.
  static std::vector<std::string> Faults(const PoCatalogue& pot, const PoCatalogue& catalogue, std::string_view name);
  // The placeholders of a text, each as often as it occurs.
  static std::multiset<std::string> Placeholders(std::string_view text);
};

}  // namespace qm
