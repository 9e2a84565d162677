#pragma once

#include "http_reply.h"
#include "support/sandbox_process.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qm {

// One game-server request built and signed in the test from the wire format:
// signature = SHA-1 hex of key=value joined by "&" in key order ("file" left out) + auth key,
// sent as a query, form fields, a JSON body, or the encrypted envelope around that body.
class GameServerCall {
 public:
  enum class Form { QUERY, FORM, JSON, ENVELOPE };

  GameServerCall(const SandboxProcess& sandbox, std::string api);

  GameServerCall& Add(std::string key, std::string value);
  GameServerCall& Timestamp(int64_t seconds);
  GameServerCall& SignWith(std::string authKey);
  GameServerCall& EncryptWith(std::string key);
  // The envelope's own signature key; the auth key unless set.
  GameServerCall& SignEnvelopeWith(std::string authKey);

  // The text the parameter signature is the SHA-1 of.
  std::string SignedText(bool isGet) const;
  HttpReply Send(Form form) const;
  // The compact JSON body, members in insertion order, all values texts, "signature" last.
  std::string JsonBody() const;
  // {"encrypted": ..., "timestamp": ..., "signature": ...} around JsonBody().
  std::string EnvelopeBody() const;

 private:
  std::vector<std::pair<std::string, std::string>> WithTimestamp() const;
  std::vector<std::pair<std::string, std::string>> Sorted() const;

  const SandboxProcess& sandbox_;
  std::string path_;
  std::vector<std::pair<std::string, std::string>> params_;
  int64_t timestamp_;
  std::string authKey_;
  std::string encryptKey_;
  std::string envelopeKey_;
};

}  // namespace qm
