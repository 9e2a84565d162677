#pragma once

#include <string>
#include <string_view>

namespace qm::sandbox {

// Texts drawn from the cryptographic random source: order numbers, codes, IVs.
class SecureRandom {
 public:
  static std::string Hex(size_t length);
  static std::string Digits(size_t length);
  // Letters and digits; 16 of them make an IV text of 16 UTF-8 bytes.
  static std::string Alnum(size_t length);

 private:
  static std::string From(std::string_view alphabet, size_t length);
};

}  // namespace qm::sandbox
