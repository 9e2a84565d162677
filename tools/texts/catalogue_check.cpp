/*
 * Goes through the template's entries, looks each one up in the catalogue and reports at most one
 * fault for it: missing, untranslated, fuzzy or with other placeholders, tested in that order.
 * Entries that only the catalogue has are not reported.
 */
#include "catalogue_check.h"

namespace qm {
namespace {

std::string Describe(const PoEntry& e) { return e.hasContext ? "\"" + e.context + "\"" : "\"" + e.id + "\""; }

std::string Listed(const std::multiset<std::string>& placeholders) {
  if (placeholders.empty()) return "none";
  std::string out;
  for (const std::string& p : placeholders) out += (out.empty() ? "" : " ") + p;
  return out;
}

}  // namespace

std::multiset<std::string> CatalogueCheck::Placeholders(std::string_view text) {
  std::multiset<std::string> found;
  size_t at = 0;
  while ((at = text.find('{', at)) != std::string_view::npos) {
    size_t end = at + 1;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    // Only digits between braces count: "{0}" and "{12}" do, "{}" and "{name}" do not. The search
    // resumes at the character that ended the digits, so "{{0}" still yields "{0}".
    if (end > at + 1 && end < text.size() && text[end] == '}') found.insert(std::string(text.substr(at, end - at + 1)));
    at = end;
  }
  return found;
}

std::vector<std::string> CatalogueCheck::Faults(const PoCatalogue& pot, const PoCatalogue& catalogue,
                                                std::string_view name) {
  std::vector<std::string> faults;
  const std::string where(name);
  for (const PoEntry& text : pot.Entries()) {
    const PoEntry* found = catalogue.Find(text);
    if (!found) {
      faults.push_back(where + ": lacks " + Describe(text) + " (run po/update)");
      continue;
    }
    const std::string at = where + ":" + std::to_string(found->line) + ": ";
    if (found->text.empty()) {
      faults.push_back(at + Describe(text) + " is not translated");
    } else if (found->fuzzy) {
      faults.push_back(at + Describe(text) + " is marked fuzzy: check it against the English and remove the mark");
    } else if (Placeholders(found->text) != Placeholders(text.id)) {
      // Multisets ignore order but not number: "{1} {0}" matches "{0} {1}", while "{0} {0}" does
      // not match "{0}".
      faults.push_back(at + Describe(text) + " has the placeholders " + Listed(Placeholders(found->text)) +
                       " where the English has " + Listed(Placeholders(text.id)));
    }
  }
  return faults;
}

}  // namespace qm
