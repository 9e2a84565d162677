// UTF-8 decoding of outside bytes: the editing form (one code point per ill-formed byte) and
// the text form (always valid UTF-8, which the editing form then reads back unchanged).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/utf8.h"
#include "net/util/utf8_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::u32string points = qm::Utf8::Decode(bytes);
  if (static_cast<size_t>(qm::Utf8::Length(bytes)) != points.size()) __builtin_trap();
  (void)qm::Utf8::Encode(points);
  const std::string text = qm::Utf8Text::Decode(bytes);
  if (qm::Utf8::Encode(qm::Utf8::Decode(text)) != text) __builtin_trap();
  if (qm::Utf8Text::Decode(text) != text) __builtin_trap();
  return 0;
}
