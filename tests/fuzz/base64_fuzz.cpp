// Base64 from outside: decoding never fails loudly, what decodes encodes to a text that decodes
// to the same bytes (the fill bits of the last character need not be zero), and any bytes
// encode and decode back.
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
    if (qm::Base64::Decode(qm::Base64::Encode(*bytes)) != bytes) __builtin_trap();
  }
  const std::string encoded = qm::Base64::Encode(std::span(data, size));
  const std::optional<std::vector<uint8_t>> back = qm::Base64::Decode(encoded);
  if (!back || !std::equal(back->begin(), back->end(), data, data + size)) __builtin_trap();
  qm::Log::Clear();
  return 0;
}
