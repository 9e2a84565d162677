#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

// Base64 with the standard alphabet and "=" fill, no line breaks.
class Base64 {
 public:
  static std::string Encode(std::span<const uint8_t> bytes);
  // Nothing when the text is not Base64 (wrong alphabet, length or fill). Blanks and line
  // breaks between the characters are ignored, as peers that wrap lines send them.
  static std::optional<std::vector<uint8_t>> Decode(std::string_view text);
};

}  // namespace qm
