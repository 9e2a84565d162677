/*
 * Converts between bytes and Base64 with OpenSSL's block functions, and adds the slicing of long
 * input, the skipping of blanks and the exact length of the result.
 */
#include "net/util/base64.h"

#include <openssl/evp.h>

#include <algorithm>
#include <climits>

namespace qm {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsAlphabet(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

}  // namespace

std::string Base64::Encode(std::span<const uint8_t> bytes) {
  std::string out;
  // EVP_EncodeBlock takes an int length; encode in slices of whole 3-byte groups.
  constexpr size_t kSlice = size_t{3} * 1024 * 1024;
  for (size_t at = 0; at < bytes.size(); at += kSlice) {
    const size_t n = std::min(kSlice, bytes.size() - at);
    const size_t start = out.size();
    // Each started group of 3 bytes gives 4 characters, and EVP_EncodeBlock also writes a closing
    // NUL: 5 bytes need 4 * 2 + 1 = 9. The second resize drops the NUL.
    out.resize(start + 4 * ((n + 2) / 3) + 1);
    const int written =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data() + start), bytes.data() + at, static_cast<int>(n));
    out.resize(start + static_cast<size_t>(written));
  }
  return out;
}

std::optional<std::vector<uint8_t>> Base64::Decode(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  for (char c : text) {
    if (!IsBlank(c)) clean.push_back(c);
  }
  if (clean.size() % 4 != 0 || clean.size() > static_cast<size_t>(INT_MAX)) return std::nullopt;
  size_t fill = 0;
  while (fill < 2 && fill < clean.size() && clean[clean.size() - 1 - fill] == '=') ++fill;
  // At most two closing "=" count as fill, so one anywhere else fails here, as in "A===".
  for (size_t i = 0; i + fill < clean.size(); ++i) {
    if (!IsAlphabet(clean[i])) return std::nullopt;
  }
  std::vector<uint8_t> out(clean.size() / 4 * 3);
  // Empty or blank text is valid and gives no bytes.
  if (clean.empty()) return out;
  const int n =
      EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(clean.data()), static_cast<int>(clean.size()));
  if (n < 0 || static_cast<size_t>(n) != out.size()) return std::nullopt;
  // "QQ==" decodes to 3 bytes, and a fill of 2 leaves 1.
  out.resize(out.size() - fill);  // EVP_DecodeBlock counts the fill as zero bytes
  return out;
}

}  // namespace qm
