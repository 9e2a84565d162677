/*
 * Encrypts and decrypts whole buffers through OpenSSL's EVP interface. Both public calls end in
 * Run, which picks the cipher by key length, sets up a context for one direction and makes one
 * update and one final call. A failed step comes back as nullopt, and output written so far is
 * dropped.
 */
#include "aes_cbc.h"

#include <openssl/evp.h>

#include <memory>

namespace qm::sandbox {

namespace {

const EVP_CIPHER* CipherFor(size_t keyBytes) {
  switch (keyBytes) {
    case 16: return EVP_aes_128_cbc();
    case 24: return EVP_aes_192_cbc();
    case 32: return EVP_aes_256_cbc();
    default: return nullptr;
  }
}

}  // namespace

std::optional<std::string> AesCbc::Encrypt(std::string_view key, std::string_view iv, std::string_view plain) {
  return Run(true, key, iv, plain);
}

std::optional<std::string> AesCbc::Decrypt(std::string_view key, std::string_view iv, std::string_view cipher) {
  // PKCS7 turns even an empty text into one 16-byte block, so a real ciphertext is never empty.
  if (cipher.empty() || cipher.size() % 16 != 0) {
    return std::nullopt;
  }
  return Run(false, key, iv, cipher);
}

std::optional<std::string> AesCbc::Run(bool encrypt, std::string_view key, std::string_view iv,
                                       std::string_view input) {
  const EVP_CIPHER* cipher = CipherFor(key.size());
  if (cipher == nullptr || iv.size() != 16) {
    return std::nullopt;
  }
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  if (!ctx || EVP_CipherInit_ex(ctx.get(), cipher, nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                                reinterpret_cast<const unsigned char*>(iv.data()), encrypt ? 1 : 0) != 1) {
    return std::nullopt;
  }
  // Encryption can write up to one block more than it reads: 16 bytes of input become 32, because
  // a full block of fill is added. The resize below cuts the buffer to the real length.
  std::string output(input.size() + 16, '\0');
  int written = 0;
  int tail = 0;
  auto* out = reinterpret_cast<unsigned char*>(output.data());
  if (EVP_CipherUpdate(ctx.get(), out, &written, reinterpret_cast<const unsigned char*>(input.data()),
                       static_cast<int>(input.size())) != 1 ||
      EVP_CipherFinal_ex(ctx.get(), out + written, &tail) != 1) {
    return std::nullopt;
  }
  output.resize(static_cast<size_t>(written + tail));
  return output;
}

}  // namespace qm::sandbox
