// zlib unpacking with its size cap: the input as the Base64 text a server sends, and the input
// Base64-encoded so the zlib reader itself sees arbitrary bytes; packing then unpacking gives
// the text back (as UTF-8 text: ill-formed bytes come back as U+FFFD, a leading mark goes).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "net/util/base64.h"
#include "net/util/helper_funcs.h"
#include "net/util/utf8_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qm::Log::SetEcho(false);
  constexpr size_t kCap = 1u << 16;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string asText = qm::HelperFuncs::ZipDecompress(text, kCap);
  if (asText.size() > kCap) __builtin_trap();
  const std::string asBytes = qm::HelperFuncs::ZipDecompress(qm::Base64::Encode(std::span(data, size)), kCap);
  if (asBytes.size() > kCap) __builtin_trap();
  const std::string packed = qm::HelperFuncs::ZipCompress(text);
  // Unpacking drops a leading byte-order mark, as the server's packer may write one.
  std::string expected = qm::Utf8Text::Decode(text);
  if (expected.starts_with("\xEF\xBB\xBF")) expected.erase(0, 3);
  if (!text.empty() && qm::HelperFuncs::ZipDecompress(packed) != expected) __builtin_trap();
  qm::Log::Clear();
  return 0;
}
