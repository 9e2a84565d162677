#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qm::sandbox {

// AES in CBC mode with PKCS7 fill; the key is 16, 24 or 32 bytes, the IV 16 bytes.
class AesCbc {
 public:
  static bool IsKeyLength(size_t bytes) { return bytes == 16 || bytes == 24 || bytes == 32; }
  // Nothing on a bad key or IV length.
  static std::optional<std::string> Encrypt(std::string_view key, std::string_view iv, std::string_view plain);
  // Nothing on a bad key or IV length, a ciphertext that is not whole blocks, or a bad fill.
  static std::optional<std::string> Decrypt(std::string_view key, std::string_view iv, std::string_view cipher);

 private:
  static std::optional<std::string> Run(bool encrypt, std::string_view key, std::string_view iv,
                                        std::string_view input);
};

}  // namespace qm::sandbox
