/*
 * Turns the outcome of an HTTP exchange into one value that tests can query. From fills the
 * fields, unpacking the body where needed, and the accessors then read the parsed json, checking
 * for their top-level key first and falling back to a default.
 */
#include "http_reply.h"

#include "test_crypto.h"

#include <stdexcept>

namespace qm {

HttpReply HttpReply::From(const httplib::Result& result) {
  HttpReply reply;
  if (!result) {
    return reply;
  }
  reply.delivered = true;
  reply.httpStatus = result->status;
  reply.body = result->body;
  std::string text = reply.body;
  if (!text.empty() && text.find('{') == std::string::npos) {
    try {
      text = TestCrypto::Inflate(TestCrypto::Unbase64(text));
      // Set after both decoding steps succeed. If either throws, text still holds the raw body for
      // the parse below.
      reply.packed = true;
    } catch (const std::runtime_error&) {
      // Neither JSON nor packed JSON.
    }
  }
  // With exceptions turned off, bad text yields a discarded value, which becomes null so that
  // is_null() works in tests.
  reply.json = nlohmann::json::parse(text, nullptr, false);
  if (reply.json.is_discarded()) {
    reply.json = nullptr;
  }
  return reply;
}

int HttpReply::Status() const { return json.is_object() && json.contains("status") ? json["status"].get<int>() : -1; }

int HttpReply::ErrorCode() const {
  return json.is_object() && json.contains("error") && json["error"].is_object()
             ? json["error"]["error_code"].get<int>()
             : 0;
}

int HttpReply::Code() const { return json.is_object() && json.contains("code") ? json["code"].get<int>() : -1; }

const nlohmann::json& HttpReply::Data() const {
  // Static, because the function returns a reference that must outlive the call.
  static const nlohmann::json kNone;
  return json.is_object() && json.contains("data") ? json["data"] : kNone;
}

}  // namespace qm
