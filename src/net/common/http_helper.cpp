/*
 * Builds one-line failure texts from an HTTP reply, for a bad server status or a failed transport.
 */
#include "net/common/http_helper.h"

#include "net/util/utf8_text.h"

namespace qm {

std::string HTTPHelper::StatusErrorText(const HttpReply& reply) {
  return "Request Successfully, but server error. Status Code: " + std::to_string(reply.status) + "-" +
         reply.statusMessage + ", Text: " + LogExcerpt(Utf8Text::Decode(reply.body));
}

std::string HTTPHelper::RequestErrorText(const HttpReply& reply) {
  return "result=" + std::string(HttpOutcomeName(reply.outcome)) +
         ", error=" + (reply.error.empty() ? std::string("No Exception") : reply.error);
}

std::string HTTPHelper::LogExcerpt(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  // Cuts by bytes, so a multi-byte character at the limit can be split.
  const std::string_view kept = text.substr(0, kLogBytes);
  std::string out;
  out.reserve(kept.size() + 32);
  for (const char c : kept) {
    // Without the cast, a signed char would make bytes from 0x80 up negative: they would pass as
    // control characters and index kHex out of range.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else if (c == '\t')
      out += "\\t";
    else if (byte < 0x20 || byte == 0x7F) {
      // High half first: byte 0x1B is written as \x1B.
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      out += c;
    }
  }
  if (text.size() > kept.size()) out += "... (" + std::to_string(text.size() - kept.size()) + " more bytes)";
  return out;
}

}  // namespace qm
