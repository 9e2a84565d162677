/*
 * Wraps OpenSSL and zlib calls so that they take and return whole byte strings. Each function
 * sizes its output buffer for the worst case, lets the library write into it, then shrinks the
 * string to the length reported. The functions keep no state between calls. Hex and DigestHex do
 * the shared work of the two digest functions.
 */
#include "test_crypto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <zlib.h>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace qm {

namespace {

std::string Hex(const unsigned char* bytes, unsigned length) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (unsigned i = 0; i < length; ++i) {
    // The high half of the byte comes first: 0xAF is 175, and 175 / 16 = 10 gives "a", 175 % 16 =
    // 15 gives "f".
    text += kDigits[bytes[i] / 16];
    text += kDigits[bytes[i] % 16];
  }
  return text;
}

std::string DigestHex(const EVP_MD* md, std::string_view bytes) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned length = 0;
  EVP_Digest(bytes.data(), bytes.size(), out, &length, md, nullptr);
  // The digest sets the length: 16 bytes for MD5 make 32 digits, 20 for SHA-1 make 40.
  return Hex(out, length);
}

const unsigned char* Bytes(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }

}  // namespace

std::string TestCrypto::Base64(std::string_view bytes) {
  // Four characters per started group of three bytes, plus one for the terminating zero that
  // EVP_EncodeBlock writes. Five bytes need 4 * 2 + 1 = 9, and the resize below drops the zero
  // again.
  std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int length =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), Bytes(bytes), static_cast<int>(bytes.size()));
  text.resize(static_cast<size_t>(length));
  return text;
}

std::string TestCrypto::Unbase64(std::string_view text) {
  std::string bytes(text.size(), '\0');
  const int length =
      EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()), Bytes(text), static_cast<int>(text.size()));
  if (length < 0 || text.size() % 4 != 0) {
    throw std::runtime_error("not Base64");
  }
  // EVP_DecodeBlock counts padding as decoded zero bytes. "QQ==" reports 3 bytes, and taking off
  // its two "=" leaves the single real one.
  size_t fill = 0;
  for (size_t i = text.size(); i > 0 && text[i - 1] == '='; --i) ++fill;
  bytes.resize(static_cast<size_t>(length) - fill);
  return bytes;
}

std::string TestCrypto::Md5Hex(std::string_view bytes) { return DigestHex(EVP_md5(), bytes); }

std::string TestCrypto::Sha1Hex(std::string_view bytes) { return DigestHex(EVP_sha1(), bytes); }

std::string TestCrypto::AesCbc(bool encrypt, std::string_view key, std::string_view iv, std::string_view data) {
  // The key length picks the cipher: 16 bytes for AES-128, 24 for AES-192, and any other length
  // goes to AES-256.
  const EVP_CIPHER* cipher = key.size() == 16   ? EVP_aes_128_cbc()
                             : key.size() == 24 ? EVP_aes_192_cbc()
                                                : EVP_aes_256_cbc();
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  // Padding can add up to one 16-byte block, so the output may outgrow the input.
  std::string out(data.size() + 32, '\0');
  int a = 0;
  int b = 0;
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  if (EVP_CipherInit_ex(ctx.get(), cipher, nullptr, Bytes(key), Bytes(iv), encrypt ? 1 : 0) != 1 ||
      EVP_CipherUpdate(ctx.get(), o, &a, Bytes(data), static_cast<int>(data.size())) != 1 ||
      EVP_CipherFinal_ex(ctx.get(), o + a, &b) != 1) {
    throw std::runtime_error("AES failed");
  }
  out.resize(static_cast<size_t>(a + b));
  return out;
}

std::string TestCrypto::Deflate(std::string_view bytes) {
  // On entry size is the room available; compress2 replaces it with the bytes written.
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::string out(size, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &size, Bytes(bytes), static_cast<uLong>(bytes.size()), 6);
  out.resize(size);
  return out;
}

std::string TestCrypto::Inflate(std::string_view packed) {
  // The stream does not tell its unpacked size, so the room doubles until the result fits: 100
  // packed bytes try 1424, then 2848.
  for (uLongf capacity = packed.size() * 4 + 1024;; capacity *= 2) {
    uLongf size = capacity;
    std::string out(size, '\0');
    const int status =
        uncompress(reinterpret_cast<Bytef*>(out.data()), &size, Bytes(packed), static_cast<uLong>(packed.size()));
    if (status == Z_OK) {
      out.resize(size);
      return out;
    }
    if (status != Z_BUF_ERROR) {
      throw std::runtime_error("not a zlib stream");
    }
  }
}

std::string TestCrypto::RandomBytes(size_t count) {
  std::string bytes(count, '\0');
  RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(count));
  return bytes;
}

std::string TestCrypto::EscapeAmpersands(std::string_view value) {
  std::string escaped;
  for (char c : value) {
    // Only "&" changes, so "a&b+c" becomes "a%26b+c".
    escaped += c == '&' ? std::string("%26") : std::string(1, c);
  }
  return escaped;
}

}  // namespace qm
