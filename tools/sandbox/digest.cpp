/*
 * Hashes bytes with OpenSSL and writes the result as lower-case hex, with one shared helper behind
 * both digests, and compares signature texts.
 */
#include "digest.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace qm::sandbox {

namespace {

std::string HexDigest(std::string_view bytes, const EVP_MD* md) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), out, &length, md, nullptr) != 1) {
    return {};
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    // High half first, so the byte 0xA3 becomes "a3".
    text.push_back(kHex[out[i] >> 4]);
    text.push_back(kHex[out[i] & 0x0F]);
  }
  return text;
}

}  // namespace

std::string Digest::Sha1Hex(std::string_view bytes) { return HexDigest(bytes, EVP_sha1()); }

std::string Digest::Md5Hex(std::string_view bytes) { return HexDigest(bytes, EVP_md5()); }

bool Digest::SameText(std::string_view a, std::string_view b) {
  // The sizes must be compared first, because CRYPTO_memcmp reads a.size() bytes from both sides.
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace qm::sandbox
