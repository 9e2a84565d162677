#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace qm {

// Text is UTF-8 in a std::string; these are the two directions between text and bytes.
class Utf8Text {
 public:
  // The UTF-8 bytes of a text (a view, no copy).
  static std::span<const uint8_t> AsBytes(std::string_view text);
  // Bytes read as UTF-8 text: every ill-formed sequence becomes U+FFFD, so the result is
  // always valid UTF-8 (the JSON writer rejects anything else).
  static std::string Decode(std::span<const uint8_t> bytes);
  static std::string Decode(std::string_view bytes) { return Decode(AsBytes(bytes)); }
};

}  // namespace qm
