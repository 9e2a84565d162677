#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qm::sandbox {

// zlib streams (two-byte header, deflate data, Adler-32 trailer), as both APIs pack bodies.
class ZlibCodec {
 public:
  // Packed at the default level (header 0x78 0x9C).
  static std::string Deflate(std::string_view bytes);
  // Nothing when the data is not a whole zlib stream or unpacks to more than kMaxInflated.
  static std::optional<std::string> Inflate(std::string_view packed);

  static constexpr size_t kMaxInflated = 64u << 20;
};

}  // namespace qm::sandbox
