/*
 * Collects the headers and form fields of a request and answers three questions about it before it
 * is sent: whether the form needs multipart, how it reads URL-encoded, and whether the request is
 * well formed. The checks read the fields afresh each time and change nothing, so they should
 * follow the last edit.
 */
#include "engine/services/http_call.h"

#include <algorithm>
#include <string_view>

namespace qm {
namespace {

size_t CodePoints(std::string_view text) {
  // Every byte that is not a UTF-8 continuation byte starts a character.
  return static_cast<size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Works byte by byte, so a multi-byte character becomes several escapes: "a b&é" in UTF-8 turns
// into "a+b%26%C3%A9".
void AppendEncoded(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') || byte == '-' ||
        byte == '.' || byte == '_' || byte == '*') {
      out.push_back(c);
    } else if (byte == ' ') {
      out.push_back('+');
    } else {
      out.push_back('%');
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 0x0F]);
    }
  }
}

// Compares against fixed ASCII ranges, so the result does not depend on the locale. Spaces, colons
// and control characters are refused.
bool IsTokenChar(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9')) {
    return true;
  }
  return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

}  // namespace

void HttpCall::AddHeader(std::string name, std::string value) {
  headers.emplace_back(std::move(name), std::move(value));
}

void HttpCall::AddField(std::string name, std::string value) {
  form.push_back(Field{std::move(name), std::move(value), false, {}, {}});
}

void HttpCall::AddBytes(std::string name, std::string bytes, std::string fileName, std::string partContentType) {
  form.push_back(Field{std::move(name), std::move(bytes), true, std::move(fileName), std::move(partContentType)});
}

// One long value is enough to switch the whole form: 256 characters still go URL-encoded, 257 do
// not.
bool HttpCall::UsesMultipart() const {
  return std::any_of(form.begin(), form.end(), [](const Field& field) {
    return field.isBytes || CodePoints(field.value) > kMultipartValueLength;
  });
}

std::string HttpCall::UrlEncodedForm() const {
  std::string out;
  for (const Field& field : form) {
    // The "=" is written even for an empty name and value, so from the second field on `out` is
    // never empty and no separator is lost.
    if (!out.empty()) out.push_back('&');
    AppendEncoded(out, field.name);
    out.push_back('=');
    AppendEncoded(out, field.value);
  }
  return out;
}

// Reports the first problem found, with conflicts between method, body and form ahead of the
// headers.
std::string HttpCall::Problem() const {
  if (url.empty()) return "no URL";
  if (method == HttpMethod::Get && (!body.empty() || !form.empty())) return "a GET carries no body or form";
  if (!body.empty() && !form.empty()) return "a call carries a raw body or form fields, not both";
  for (const auto& [name, value] : headers) {
    if (name.empty() || !std::all_of(name.begin(), name.end(), IsTokenChar)) {
      return "a header name is empty or not a token";
    }
    // Only the name goes into the message: values may be signatures or keys.
    if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
      return "header \"" + name + "\" has a line break or NUL in its value";
    }
  }
  return {};
}

}  // namespace qm
