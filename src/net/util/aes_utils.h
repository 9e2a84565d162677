#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "net/util/crypto_transform.h"

namespace qm {

// The message cipher of encrypted game-server bodies: AES-CBC under the UTF-8 bytes of the
// key text (16, 24 or 32 bytes). Failures give nothing and an error line, never the key.
class AESUtils {
 public:
  static constexpr CipherMode MODE = CipherMode::CBC;

  // Base64 of E(R || data) with R a fresh random block used as its own IV; since R xor R is
  // zero the first block is E(0) and the receiver uses it as the IV of the rest. The output
  // does not depend on R: equal data under one key gives equal text.
  static std::optional<std::string> AESEncrypt(std::string_view key, std::span<const uint8_t> data);
  static std::optional<std::string> AESEncrypt(std::string_view key, std::string_view text);

  // `encrypted` holds the UTF-8 bytes of AESEncrypt's Base64 text. The first block is the IV;
  // the fill is not removed, so PKCS7 fill bytes stay at the end.
  static std::optional<std::vector<uint8_t>> AESDecryptBytes(std::string_view key, std::span<const uint8_t> encrypted);
  static std::optional<std::string> AESDecrypt(std::string_view key, std::span<const uint8_t> encrypted);

  // Second format: the UTF-8 bytes of Base64(IV || AES-CBC-PKCS7(data)) with a random IV in
  // clear, and its reverse (fill checked and removed).
  static std::optional<std::vector<uint8_t>> AesEncrypt2(std::string_view key, std::span<const uint8_t> data);
  static std::optional<std::vector<uint8_t>> AesDecrypt2(std::string_view key, std::span<const uint8_t> encrypted);
};

}  // namespace qm
