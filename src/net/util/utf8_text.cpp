#include "net/util/utf8_text.h"

namespace qm {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the well-formed sequence starting at `at`, or the length of its longest valid
// prefix negated (at least 1) so that prefix is replaced by one U+FFFD.
int SequenceLength(std::span<const uint8_t> b, size_t at) {
  const uint8_t lead = b[at];
  if (lead < 0x80) return 1;
  int need = 0;
  uint8_t lo = 0x80;
  uint8_t hi = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 2;
    if (lead == 0xE0) lo = 0xA0;
    if (lead == 0xED) hi = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 3;
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
  } else {
    return -1;
  }
  for (int i = 1; i <= need; ++i) {
    const size_t pos = at + static_cast<size_t>(i);
    if (pos >= b.size()) return -i;
    const uint8_t c = b[pos];
    const uint8_t min = i == 1 ? lo : uint8_t{0x80};
    const uint8_t max = i == 1 ? hi : uint8_t{0xBF};
    if (c < min || c > max) return -i;
  }
  return need + 1;
}

}  // namespace

std::span<const uint8_t> Utf8Text::AsBytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

std::string Utf8Text::Decode(std::span<const uint8_t> bytes) {
  std::string out;
  out.reserve(bytes.size());
  size_t at = 0;
  while (at < bytes.size()) {
    const int len = SequenceLength(bytes, at);
    if (len > 0) {
      out.append(reinterpret_cast<const char*>(bytes.data() + at), static_cast<size_t>(len));
      at += static_cast<size_t>(len);
    } else {
      out.append(kReplacement);
      at += static_cast<size_t>(-len);
    }
  }
  return out;
}

}  // namespace qm
