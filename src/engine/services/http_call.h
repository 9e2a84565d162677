#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace qm {

enum class HttpMethod { Get, Post };

// One HTTP request as the caller describes it. A POST carries either a raw body (with its content
// type) or form fields, never both; a GET carries neither (its parameters belong in the URL).
struct HttpCall {
  // A form field: a text value, or a byte part (always sent as multipart).
  struct Field {
    std::string name;
    std::string value;
    bool isBytes = false;
    std::string fileName;     // byte parts: the part's file name, none when empty
    std::string contentType;  // byte parts: "application/octet-stream" when empty
  };

  // A form whose values are all at most this many characters long goes URL-encoded.
  static constexpr size_t kMultipartValueLength = 256;

  HttpMethod method = HttpMethod::Get;
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;  // sent in this order
  std::string body;
  std::string contentType;  // of the raw body; "application/octet-stream" when empty
  std::vector<Field> form;
  // The whole request, connecting included, in seconds; 0 or less: no limit.
  double timeLimitSeconds = 0;

  void AddHeader(std::string name, std::string value);
  void AddField(std::string name, std::string value);
  void AddBytes(std::string name, std::string bytes, std::string fileName = {}, std::string partContentType = {});

  // Multipart when a byte part is present or any value is longer than kMultipartValueLength
  // characters (UTF-8 code points).
  [[nodiscard]] bool UsesMultipart() const;
  // The fields as application/x-www-form-urlencoded text, in order.
  [[nodiscard]] std::string UrlEncodedForm() const;
  // Why this call cannot be sent (a body on a GET, a body and a form, a header that would break
  // the request's framing); empty when it can.
  [[nodiscard]] std::string Problem() const;
};

}  // namespace qm
