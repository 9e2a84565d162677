// The text table file: read as the program reads it, then every text of the game asked for in
// every language, as the screens ask for them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/services/text_table.h"
#include "screens/text/word_ids.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qm::Log::SetEcho(false);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  qm::TextTable table;
  const bool read = table.Parse(text, "fuzz.json");
  for (const char* language : {"en", "fr", "es", "tr", "zh-Hans", "ko", "ru", ""}) {
    table.SetLanguage(language);
    for (const std::string_view name : qm::kWordNames) {
      const std::string shown = table.Text(name);
      // A text the table lacks shows as its name.
      if (!read && shown != name) __builtin_trap();
    }
  }
  qm::Log::Clear();
  return 0;
}
