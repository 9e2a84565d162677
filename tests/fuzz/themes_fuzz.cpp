// The themes file: read as the program reads it; a refused file says why, and what is read has
// only themes the background can paint.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "screens/theme_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qm::Log::SetEcho(false);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<qm::Theme> themes;
  std::string error;
  if (!qm::ThemeTable::Parse(text, themes, error)) {
    if (error.empty()) __builtin_trap();
  } else if (themes.empty()) {
    __builtin_trap();
  }
  qm::Log::Clear();
  return 0;
}
