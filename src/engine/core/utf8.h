#pragma once

#include <string>
#include <string_view>

namespace qm {

// Text as code points, for editing by character (carets, limits, masks). Ill-formed bytes read
// as U+FFFD, one per byte, so every byte of the input is accounted for.
class Utf8 {
 public:
  static std::u32string Decode(std::string_view utf8);
  static std::string Encode(std::u32string_view codePoints);
  static void Append(std::string& out, char32_t codePoint);
  // Characters (code points) in `utf8`.
  static int Length(std::string_view utf8);
};

}  // namespace qm
