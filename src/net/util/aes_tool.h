#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "net/util/crypto_transform.h"

namespace qm {

// A configured AES cipher over texts: the key and IV are texts whose UTF-8 bytes are used as
// they are (16/24/32-byte key, 16-byte IV). Opens the encrypted page scripts of a card payment.
class AESTool {
 public:
  AESTool(std::string key, std::string iv, CipherMode model, PaddingMode padding);

  // The encrypting or decrypting transform; nothing when the key or IV has the wrong size.
  [[nodiscard]] std::optional<CryptoTransform> GetCrypto(bool isEncrypt) const;
  // Base64 of the encrypted UTF-8 bytes of `content`; nothing on failure.
  [[nodiscard]] std::optional<std::string> Encrypt(std::string_view content) const;
  // The UTF-8 text of the decrypted Base64 `base64Str`; nothing on bad Base64, key, IV or fill.
  [[nodiscard]] std::optional<std::string> Decipher(std::string_view base64Str) const;

  const std::string Key;
  const std::string IV;
  const CipherMode Model;
  const PaddingMode Padding;
};

}  // namespace qm
