#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qm::sandbox {

// The game server's encrypted request body {"encrypted": E, "timestamp": T, "signature": S}.
// E is Base64 of the zlib-packed Base64 text of an AES-CBC ciphertext whose first block is the
// encrypted IV; the plaintext is the signed JSON body.
class EncryptedEnvelope {
 public:
  std::string encrypted;
  int64_t timestamp = 0;
  std::string signature;

  static bool Looks(const nlohmann::json& body) { return body.is_object() && body.contains("encrypted"); }
  // Nothing when a member is missing or of the wrong kind.
  static std::optional<EncryptedEnvelope> Parse(const nlohmann::json& body);
  bool SignedWith(std::string_view authKey) const;
  // The plaintext body; nothing when it cannot be opened with the key.
  std::optional<std::string> Open(std::string_view key) const;
};

}  // namespace qm::sandbox
