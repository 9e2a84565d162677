#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qm::sandbox {

// Standard Base64 with "=" fill and no line breaks.
class Base64 {
 public:
  static std::string Encode(std::string_view bytes);
  // Nothing when the text is not well-formed Base64.
  static std::optional<std::string> Decode(std::string_view text);
};

}  // namespace qm::sandbox
