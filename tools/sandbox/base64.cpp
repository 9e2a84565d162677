/*
 * Converts between bytes and Base64 text with OpenSSL's block calls, adding the strict input
 * checks and the length correction that those calls leave to the caller.
 */
#include "base64.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstring>

namespace qm::sandbox {

namespace {

bool IsAlphabet(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

}  // namespace

std::string Base64::Encode(std::string_view bytes) {
  // Each started group of 3 bytes takes 4 characters, so 4 bytes need 8. EVP_EncodeBlock also
  // writes a closing NUL, which lands on the string's own terminator.
  std::string text(4 * ((bytes.size() + 2) / 3), '\0');
  if (bytes.empty()) {
    return text;
  }
  const int written =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                      reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  text.resize(static_cast<size_t>(std::max(written, 0)));
  return text;
}

std::optional<std::string> Base64::Decode(std::string_view text) {
  if (text.size() % 4 != 0) {
    return std::nullopt;
  }
  size_t fill = 0;
  while (fill < 2 && fill < text.size() && text[text.size() - 1 - fill] == '=') {
    ++fill;
  }
  // EVP_DecodeBlock by itself tolerates blanks around the text. This check refuses them, and also
  // a "=" anywhere but in the last two places.
  if (!std::all_of(text.begin(), text.end() - static_cast<std::ptrdiff_t>(fill), IsAlphabet)) {
    return std::nullopt;
  }
  if (text.empty()) {
    return std::string();
  }
  std::string bytes(text.size() / 4 * 3, '\0');
  const int written =
      EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                      reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  // For "TQ==" the call reports 3 bytes and fill is 2, which leaves 1.
  if (written < 0 || static_cast<size_t>(written) < fill) {
    return std::nullopt;
  }
  // EVP_DecodeBlock counts the "=" fill as zero bytes.
  bytes.resize(static_cast<size_t>(written) - fill);
  return bytes;
}

}  // namespace qm::sandbox
