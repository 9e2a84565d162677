// Catalogues come from translators and their tools: any bytes parse or are refused with a
// reason, and whatever parses builds a table and a check.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "catalogue_check.h"
#include "po_catalogue.h"
#include "word_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  qm::PoCatalogue catalogue;
  std::string error;
  if (!catalogue.Parse(text, "fuzz.po", error)) {
    if (error.empty()) __builtin_trap();  // a refused catalogue always says why
    return 0;
  }
  qm::WordTable table(catalogue);
  table.AddLanguage("xx", catalogue);
  std::string json;
  (void)table.Json(json, error);
  (void)qm::CatalogueCheck::Faults(catalogue, catalogue, "fuzz.po");
  (void)qm::WordTable::KeyOf(catalogue, "fuzz.po");
  return 0;
}
