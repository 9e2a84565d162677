#pragma once

#include <string>
#include <string_view>

namespace qm::sandbox {

// The hex digests the two APIs sign with: SHA-1 for the game server, MD5 for the payment center.
class Digest {
 public:
  // 40 lower-case hex digits of the SHA-1 of the bytes.
  static std::string Sha1Hex(std::string_view bytes);
  // 32 lower-case hex digits of the MD5 of the bytes.
  static std::string Md5Hex(std::string_view bytes);
  // Compares two signatures without leaking where they differ.
  static bool SameText(std::string_view a, std::string_view b);
};

}  // namespace qm::sandbox
