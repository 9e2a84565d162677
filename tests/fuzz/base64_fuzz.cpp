// Base64 from outside: decoding never fails loudly, and what decodes encodes back to the same
// characters once blanks are left out.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "net/util/base64.h"
#include "net/util/helper_funcs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qm::Log::SetEcho(false);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)qm::HelperFuncs::Base64StringToString(text);
  (void)qm::HelperFuncs::Base64StringToInt32s(text);
  if (const std::optional<std::vector<uint8_t>> bytes = qm::Base64::Decode(text)) {
    std::string compact;
    for (const char c : text)
      if (c != ' ' && c != '\t' && c != '\r' && c != '\n') compact += c;
    if (qm::Base64::Encode(*bytes) != compact) __builtin_trap();
  }
  const std::string encoded = qm::Base64::Encode(std::span(data, size));
  const std::optional<std::vector<uint8_t>> back = qm::Base64::Decode(encoded);
  if (!back || !std::equal(back->begin(), back->end(), data, data + size)) __builtin_trap();
  qm::Log::Clear();
  return 0;
}
