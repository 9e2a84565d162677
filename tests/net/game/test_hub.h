/*
 * Answers each ChargeHubLink question from a plain public field, read anew on every call, so a
 * test can change a key between two requests and the next read sees the new value.
 */
#pragma once

#include <string>

#include "net/common/charge_hub_link.h"

namespace qm::test {

// The payment configuration for the client tests, linked while it lives.
struct TestHub : ChargeHubLink {
  TestHub() { Link(this); }
  // Link was given this object's address, so a copy would be a second hub that was never linked.
  TestHub(const TestHub&) = delete;
  TestHub& operator=(const TestHub&) = delete;

  std::string ServerRoot() const override { return root; }
  std::string PayCenterAppKey() const override { return appKey; }
  std::string PayCenterAppSecret() const override { return appSecret; }
  bool IsOpenMessageEncrypt() const override { return encrypt; }
  std::string MessageEncryptKey() const override { return encryptKey; }
  std::string AuthKey() const override { return authKey; }
  std::string BuildCode() const override { return buildCode; }

  std::string root;
  std::string appKey;
  std::string appSecret;
  bool encrypt = false;
  std::string encryptKey;
  std::string authKey;
  std::string buildCode;
};

}  // namespace qm::test
