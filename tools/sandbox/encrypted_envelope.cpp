/*
 * Reads the encrypted request body, checks its signature and unpacks it to plaintext. The three
 * steps are separate, so a caller runs Parse, then SignedWith, then Open; Open does not look at
 * the signature itself.
 */
#include "encrypted_envelope.h"

#include "aes_cbc.h"
#include "base64.h"
#include "digest.h"
#include "game_server_signature.h"
#include "zlib_codec.h"

namespace qm::sandbox {

std::optional<EncryptedEnvelope> EncryptedEnvelope::Parse(const nlohmann::json& body) {
  if (!body.is_object() || !body.contains("encrypted") || !body["encrypted"].is_string() ||
      !body.contains("timestamp") || !body["timestamp"].is_number_integer() || !body.contains("signature") ||
      !body["signature"].is_string()) {
    return std::nullopt;
  }
  EncryptedEnvelope envelope;
  envelope.encrypted = body["encrypted"].get<std::string>();
  envelope.timestamp = body["timestamp"].get<int64_t>();
  envelope.signature = body["signature"].get<std::string>();
  return envelope;
}

bool EncryptedEnvelope::SignedWith(std::string_view authKey) const {
  // The signature covers the encrypted text as received, so it can be checked before anything is
  // decoded or decrypted.
  return Digest::SameText(signature, GameServerSignature::ForEnvelope(encrypted, std::to_string(timestamp), authKey));
}

std::optional<std::string> EncryptedEnvelope::Open(std::string_view key) const {
  const std::optional<std::string> packed = Base64::Decode(encrypted);
  if (!packed) {
    return std::nullopt;
  }
  const std::optional<std::string> cipherText = ZlibCodec::Inflate(*packed);
  if (!cipherText) {
    return std::nullopt;
  }
  const std::optional<std::string> cipher = Base64::Decode(*cipherText);
  // The least that can hold a message is 32 bytes: 16 for the leading block and 16 for one block
  // of ciphertext.
  if (!cipher || cipher->size() < 32) {
    return std::nullopt;
  }
  // CBC chains from the first block, so it serves as the IV for the rest.
  return AesCbc::Decrypt(key, std::string_view(*cipher).substr(0, 16), std::string_view(*cipher).substr(16));
}

}  // namespace qm::sandbox
