#pragma once

#include "http_reply.h"
#include "support/sandbox_process.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qm {

// One payment-center request built and signed in the test from the wire format: the identity
// parameters nonce, app_key, app_user_id and timestamp, the caller's parameters, and
// signature = MD5 hex of Base64(key) Base64(value) "&" per parameter in key order + secret.
class PayCenterCall {
 public:
  PayCenterCall(const SandboxProcess& sandbox, std::string api);

  PayCenterCall& Add(std::string key, std::string value);
  // Replaces the first parameter of that key, or adds it.
  PayCenterCall& Set(const std::string& key, std::string value);
  PayCenterCall& SignWith(std::string secret);
  // Sends this value for the key while the signature still covers the old one.
  PayCenterCall& Forge(const std::string& key, std::string value);
  PayCenterCall& ReadTimeoutSeconds(int seconds);

  // The text the signature is the MD5 of.
  std::string SignedText() const;
  HttpReply Get() const;
  HttpReply Post() const;
  // As multipart form data, which the clients use when a value is longer than 256 characters.
  HttpReply PostMultipart() const;

  static int64_t Now();
  static std::string NewNonce();

 private:
  std::vector<std::pair<std::string, std::string>> Sorted() const;
  // The parameters as sent: forged values in place of the signed ones.
  std::vector<std::pair<std::string, std::string>> Sent() const;

  const SandboxProcess& sandbox_;
  std::string path_;
  std::vector<std::pair<std::string, std::string>> params_;
  std::vector<std::pair<std::string, std::string>> forged_;
  std::string secret_;
  int readTimeout_ = 30;
};

}  // namespace qm
