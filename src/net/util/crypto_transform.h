#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace qm {

enum class CipherMode { CBC, ECB };
enum class PaddingMode { NONE, PKCS7 };

// One AES transform (encrypting or decrypting) with a fixed key, IV, block mode and fill rule.
// Each TransformFinalBlock call runs a whole message from the start of the chain.
class CryptoTransform {
 public:
  static constexpr size_t kBlockSize = 16;
  static constexpr size_t kIvSize = 16;

  // Nothing (and an error line) unless the key is 16, 24 or 32 bytes and the IV 16 bytes.
  static std::optional<CryptoTransform> Create(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                               CipherMode mode, PaddingMode padding, bool encrypt);

  // The whole input transformed, the fill added (encrypting) or checked and removed
  // (decrypting) under PKCS7. Nothing on failure (input not whole blocks, bad fill).
  [[nodiscard]] std::optional<std::vector<uint8_t>> TransformFinalBlock(std::span<const uint8_t> input) const;

  [[nodiscard]] bool IsEncrypt() const { return encrypt_; }

 private:
  CryptoTransform(std::span<const uint8_t> key, std::span<const uint8_t> iv, CipherMode mode, PaddingMode padding,
                  bool encrypt);

  std::vector<uint8_t> key_;
  std::vector<uint8_t> iv_;
  CipherMode mode_;
  PaddingMode padding_;
  bool encrypt_;
};

}  // namespace qm
