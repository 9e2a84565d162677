/*
 * Encrypts and decrypts message bodies with AES-CBC in two framings, both carried as Base64 text.
 * The decrypting methods share one path, which takes the first 16 decoded bytes as the IV and the
 * rest as cipher text, and they choose whether padding is removed. The encrypting methods first
 * draw a random block and give nothing if that fails.
 */
#include "net/util/aes_utils.h"

#include <openssl/rand.h>

#include <algorithm>
#include <array>

#include "net/util/base64.h"
#include "net/util/debug_log.h"
#include "net/util/utf8_text.h"

namespace qm {
namespace {

using Block = std::array<uint8_t, CryptoTransform::kIvSize>;

std::optional<Block> RandomBlock() {
  Block block{};
  // RAND_bytes reports success only as 1; going on after another result would use the zeroed block
  // as the IV.
  if (RAND_bytes(block.data(), static_cast<int>(block.size())) != 1) {
    DebugLog::LogError("AES: no random bytes for the IV");
    return std::nullopt;
  }
  return block;
}

// Base64 text (given as its UTF-8 bytes) split into the leading IV block and the rest.
struct IvAndCipher {
  Block iv{};
  std::vector<uint8_t> cipher;
};

std::optional<IvAndCipher> SplitIv(std::string_view operation, std::span<const uint8_t> encrypted) {
  const auto raw = Base64::Decode(Utf8Text::Decode(encrypted));
  if (!raw) {
    DebugLog::LogError(std::string(operation) + ": the data is not Base64");
    return std::nullopt;
  }
  // Exactly 16 bytes pass and leave an empty cipher part. Without padding that decrypts to empty
  // data, while PKCS7 rejects it because a padded message has at least one block.
  if (raw->size() < CryptoTransform::kIvSize) {
    DebugLog::LogError(std::string(operation) + ": the data is shorter than the IV");
    return std::nullopt;
  }
  IvAndCipher parts;
  std::copy_n(raw->begin(), parts.iv.size(), parts.iv.begin());
  parts.cipher.assign(raw->begin() + static_cast<std::ptrdiff_t>(parts.iv.size()), raw->end());
  return parts;
}

// The operation name serves only the log lines of SplitIv. Every failure below has been logged by
// the step that met it, so the callers just pass the empty result on.
std::optional<std::vector<uint8_t>> Decrypt(std::string_view operation, std::string_view key,
                                            std::span<const uint8_t> encrypted, PaddingMode padding) {
  const auto parts = SplitIv(operation, encrypted);
  if (!parts) return std::nullopt;
  const auto transform = CryptoTransform::Create(Utf8Text::AsBytes(key), parts->iv, AESUtils::MODE, padding, false);
  if (!transform) return std::nullopt;
  return transform->TransformFinalBlock(parts->cipher);
}

}  // namespace

std::optional<std::string> AESUtils::AESEncrypt(std::string_view key, std::span<const uint8_t> data) {
  const auto iv = RandomBlock();
  if (!iv) return std::nullopt;
  const auto transform = CryptoTransform::Create(Utf8Text::AsBytes(key), *iv, MODE, PaddingMode::PKCS7, true);
  if (!transform) return std::nullopt;
  // The random block goes in front of the data, so its cipher block is the one the receiver strips
  // off as the IV. With 20 data bytes, 36 bytes are encrypted and padded to 48; the receiver
  // decrypts the last 32, which are the data and 12 fill bytes.
  std::vector<uint8_t> plain(iv->begin(), iv->end());
  plain.insert(plain.end(), data.begin(), data.end());
  const auto cipher = transform->TransformFinalBlock(plain);
  if (!cipher) return std::nullopt;
  return Base64::Encode(*cipher);
}

std::optional<std::string> AESUtils::AESEncrypt(std::string_view key, std::string_view text) {
  return AESEncrypt(key, Utf8Text::AsBytes(text));
}

std::optional<std::vector<uint8_t>> AESUtils::AESDecryptBytes(std::string_view key,
                                                              std::span<const uint8_t> encrypted) {
  return Decrypt("AESDecryptBytes", key, encrypted, PaddingMode::NONE);
}

std::optional<std::string> AESUtils::AESDecrypt(std::string_view key, std::span<const uint8_t> encrypted) {
  const auto plain = Decrypt("AESDecrypt", key, encrypted, PaddingMode::NONE);
  if (!plain) return std::nullopt;
  return Utf8Text::Decode(*plain);
}

std::optional<std::vector<uint8_t>> AESUtils::AesEncrypt2(std::string_view key, std::span<const uint8_t> data) {
  const auto iv = RandomBlock();
  if (!iv) return std::nullopt;
  const auto transform = CryptoTransform::Create(Utf8Text::AsBytes(key), *iv, MODE, PaddingMode::PKCS7, true);
  if (!transform) return std::nullopt;
  const auto cipher = transform->TransformFinalBlock(data);
  if (!cipher) return std::nullopt;
  // The IV must come first because SplitIv looks for it there. With 20 data bytes the cipher has
  // 32 bytes, the frame 48 and the Base64 text 64.
  std::vector<uint8_t> framed(iv->begin(), iv->end());
  framed.insert(framed.end(), cipher->begin(), cipher->end());
  const std::string text = Base64::Encode(framed);
  const auto bytes = Utf8Text::AsBytes(text);
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::optional<std::vector<uint8_t>> AESUtils::AesDecrypt2(std::string_view key, std::span<const uint8_t> encrypted) {
  return Decrypt("AesDecrypt2", key, encrypted, PaddingMode::PKCS7);
}

}  // namespace qm
