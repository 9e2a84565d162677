/*
 * Builds random texts by mapping bytes from OpenSSL's generator onto an alphabet; the public
 * methods differ only in the alphabet they hand to From.
 */
#include "secure_random.h"

#include <openssl/rand.h>

#include <cstdlib>
#include <iostream>

namespace qm::sandbox {

std::string SecureRandom::Hex(size_t length) { return From("0123456789abcdef", length); }

std::string SecureRandom::Digits(size_t length) { return From("0123456789", length); }

std::string SecureRandom::Alnum(size_t length) {
  return From("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", length);
}

std::string SecureRandom::From(std::string_view alphabet, size_t length) {
  // Draws above the largest multiple of the alphabet size are thrown away so every
  // character is equally likely.
  const unsigned limit = 256u - 256u % alphabet.size();
  // With 62 characters the limit is 256 - 8 = 248, so bytes 248 to 255 are dropped; with 16
  // characters it is 256 and no byte is.
  std::string text;
  text.reserve(length);
  unsigned char pool[64];
  while (text.size() < length) {
    if (RAND_bytes(pool, sizeof pool) != 1) {
      std::cerr << "quillomar-sandbox: the random source failed\n";
      // There is no weaker source to fall back on: the process ends instead of returning a
      // predictable text.
      std::abort();
    }
    for (unsigned char byte : pool) {
      if (byte < limit && text.size() < length) {
        text.push_back(alphabet[byte % alphabet.size()]);
      }
    }
  }
  return text;
}

}  // namespace qm::sandbox
