#pragma once

#include <string>
#include <string_view>

namespace qm {

// The transforms the tests need to speak to the sandbox as a client would, on OpenSSL and zlib
// directly. Failures throw std::runtime_error.
class TestCrypto {
 public:
  static std::string Base64(std::string_view bytes);
  static std::string Unbase64(std::string_view text);
  static std::string Md5Hex(std::string_view bytes);
  static std::string Sha1Hex(std::string_view bytes);
  static std::string AesCbc(bool encrypt, std::string_view key, std::string_view iv, std::string_view data);
  static std::string Deflate(std::string_view bytes);
  static std::string Inflate(std::string_view packed);
  static std::string RandomBytes(size_t count);
  // Every "&" as "%26", as the clients escape values in a query.
  static std::string EscapeAmpersands(std::string_view value);
};

}  // namespace qm
