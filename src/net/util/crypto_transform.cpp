/*
 * Runs AES over whole messages with OpenSSL. Create checks the key and IV sizes before it calls
 * the private constructor, so TransformFinalBlock can count on CipherFor finding a cipher. Each
 * transform call sets up its own context from the stored key and IV, so no chaining state passes
 * from one message to the next.
 */
#include "net/util/crypto_transform.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <climits>
#include <memory>
#include <string>

#include "net/util/debug_log.h"

namespace qm {
namespace {

// The key length selects AES-128, AES-192 or AES-256. The null for other sizes is what Create uses
// as its key check.
const EVP_CIPHER* CipherFor(size_t keySize, CipherMode mode) {
  const bool cbc = mode == CipherMode::CBC;
  switch (keySize) {
    case 16: return cbc ? EVP_aes_128_cbc() : EVP_aes_128_ecb();
    case 24: return cbc ? EVP_aes_192_cbc() : EVP_aes_192_ecb();
    case 32: return cbc ? EVP_aes_256_cbc() : EVP_aes_256_ecb();
    default: return nullptr;
  }
}

// OpenSSL's reason for the last failure (names the operation, never the data).
std::string LastError() {
  // Takes the oldest queued error and clears the rest, so that they are not reported with a later
  // failure.
  const unsigned long code = ERR_get_error();
  ERR_clear_error();
  if (code == 0) return "unknown error";
  char text[256];
  ERR_error_string_n(code, text, sizeof text);
  return text;
}

struct CtxFree {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

}  // namespace

CryptoTransform::CryptoTransform(std::span<const uint8_t> key, std::span<const uint8_t> iv, CipherMode mode,
                                 PaddingMode padding, bool encrypt)
    : key_(key.begin(), key.end()), iv_(iv.begin(), iv.end()), mode_(mode), padding_(padding), encrypt_(encrypt) {}

std::optional<CryptoTransform> CryptoTransform::Create(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                                       CipherMode mode, PaddingMode padding, bool encrypt) {
  if (CipherFor(key.size(), mode) == nullptr) {
    DebugLog::LogError("AES key must be 16, 24 or 32 bytes, got " + std::to_string(key.size()));
    return std::nullopt;
  }
  // The size is checked for ECB too, although that mode never uses the IV.
  if (iv.size() != kIvSize) {
    DebugLog::LogError("AES IV must be 16 bytes, got " + std::to_string(iv.size()));
    return std::nullopt;
  }
  return CryptoTransform(key, iv, mode, padding, encrypt);
}

std::optional<std::vector<uint8_t>> CryptoTransform::TransformFinalBlock(std::span<const uint8_t> input) const {
  // OpenSSL takes and returns lengths as int; leaving room for one block keeps the output length
  // in range as well.
  if (input.size() > static_cast<size_t>(INT_MAX) - kBlockSize) {
    DebugLog::LogError("AES input too large: " + std::to_string(input.size()) + " bytes");
    return std::nullopt;
  }
  std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
  const unsigned char* iv = mode_ == CipherMode::CBC ? iv_.data() : nullptr;
  if (!ctx ||
      EVP_CipherInit_ex2(ctx.get(), CipherFor(key_.size(), mode_), key_.data(), iv, encrypt_ ? 1 : 0, nullptr) != 1 ||
      EVP_CIPHER_CTX_set_padding(ctx.get(), padding_ == PaddingMode::PKCS7 ? 1 : 0) != 1) {
    DebugLog::LogError("AES set-up failed: " + LastError());
    return std::nullopt;
  }
  // PKCS7 adds 1 to 16 bytes, so 16 bytes encrypt to 32 and one spare block is enough.
  std::vector<uint8_t> out(input.size() + kBlockSize);
  int written = 0;
  int last = 0;
  // When removing padding, the update step holds back the last block until the final step has
  // checked its fill, so the final output goes behind the bytes already written. Without padding,
  // the final step fails if the input is not whole blocks.
  if (EVP_CipherUpdate(ctx.get(), out.data(), &written, input.data(), static_cast<int>(input.size())) != 1 ||
      EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) != 1) {
    DebugLog::LogError(std::string(encrypt_ ? "AES encryption" : "AES decryption") + " failed: " + LastError());
    return std::nullopt;
  }
  out.resize(static_cast<size_t>(written) + static_cast<size_t>(last));
  return out;
}

}  // namespace qm
