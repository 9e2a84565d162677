/*
 * Builds a signed game-server request and sends it to the sandbox in one of four forms. The
 * setters collect parameters and may replace the time or the keys, which lets a test send a
 * request with a wrong signature or an old time. Nothing is signed until a body or query is built,
 * so the setters can be called in any order before Send. All forms start from the same parameter
 * list with the timestamp added at its end.
 */
#include "game_server_call.h"

#include "test_crypto.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <ctime>

namespace qm {

// The time is taken once, here, so sending the same call again repeats the same timestamp. The
// sandbox is kept by reference and must outlive the call.
GameServerCall::GameServerCall(const SandboxProcess& sandbox, std::string api)
    : sandbox_(sandbox),
      path_("/api/" + std::move(api)),
      timestamp_(static_cast<int64_t>(std::time(nullptr))),
      authKey_(sandbox.AuthKey()),
      encryptKey_(sandbox.EncryptKey()) {}

GameServerCall& GameServerCall::Add(std::string key, std::string value) {
  params_.emplace_back(std::move(key), std::move(value));
  return *this;
}

GameServerCall& GameServerCall::Timestamp(int64_t seconds) {
  timestamp_ = seconds;
  return *this;
}

GameServerCall& GameServerCall::SignWith(std::string authKey) {
  authKey_ = std::move(authKey);
  return *this;
}

GameServerCall& GameServerCall::EncryptWith(std::string key) {
  encryptKey_ = std::move(key);
  return *this;
}

GameServerCall& GameServerCall::SignEnvelopeWith(std::string authKey) {
  envelopeKey_ = std::move(authKey);
  return *this;
}

// Works on a copy, so building several bodies from one call does not add the timestamp more than
// once.
std::vector<std::pair<std::string, std::string>> GameServerCall::WithTimestamp() const {
  auto params = params_;
  params.emplace_back("timestamp", std::to_string(timestamp_));
  return params;
}

std::vector<std::pair<std::string, std::string>> GameServerCall::Sorted() const {
  // All keys here are lower-case letters and "_", for which byte order is the clients' order.
  auto sorted = WithTimestamp();
  // The stable sort keeps repeated keys in the order they were added, which keeps the signed text
  // predictable.
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return sorted;
}

// The key follows the last value with no separator: b=2 and a=1 at time 5 with key K give
// a=1&b=2&timestamp=5K. For a GET, values whose key contains "picture" are signed with their
// ampersands escaped.
std::string GameServerCall::SignedText(bool isGet) const {
  std::string text;
  for (const auto& [key, value] : Sorted()) {
    if (key == "file") {
      continue;
    }
    const bool picture = isGet && key.find("picture") != std::string::npos;
    text += (text.empty() ? "" : "&") + key + "=" + (picture ? TestCrypto::EscapeAmpersands(value) : value);
  }
  return text + authKey_;
}

std::string GameServerCall::JsonBody() const {
  // The ordered type keeps members as they were added; the default one would sort them by name.
  nlohmann::ordered_json body;
  for (const auto& [key, value] : WithTimestamp()) {
    body[key] = value;
  }
  body["signature"] = TestCrypto::Sha1Hex(SignedText(false));
  return body.dump();
}

std::string GameServerCall::EnvelopeBody() const {
  // AES-CBC over (random IV R, then the body) with IV R, Base64, zlib, Base64 again.
  const std::string iv = TestCrypto::RandomBytes(16);
  // The IV is used twice, as the cipher's starting block and as the first 16 bytes of the text
  // being encrypted.
  const std::string cipher = TestCrypto::AesCbc(true, encryptKey_, iv, iv + JsonBody());
  const std::string encrypted = TestCrypto::Base64(TestCrypto::Deflate(TestCrypto::Base64(cipher)));
  // SignWith changes the inner and the outer signature together, while SignEnvelopeWith changes
  // only the outer one. An empty envelope key means that none was set.
  const std::string key = envelopeKey_.empty() ? authKey_ : envelopeKey_;
  nlohmann::ordered_json envelope;
  envelope["encrypted"] = encrypted;
  envelope["timestamp"] = timestamp_;
  envelope["signature"] =
      TestCrypto::Sha1Hex("encrypted=" + encrypted + "&timestamp=" + std::to_string(timestamp_) + key);
  return envelope.dump();
}

HttpReply GameServerCall::Send(Form form) const {
  httplib::Client client("127.0.0.1", sandbox_.Port());
  switch (form) {
    case Form::QUERY: {
      std::string query = "signature=" + TestCrypto::Sha1Hex(SignedText(true));
      // Every parameter is sent, even "file", which the signature leaves out.
      for (const auto& [key, value] : Sorted()) {
        query += "&" + key + "=" + TestCrypto::EscapeAmpersands(value);
      }
      return HttpReply::From(client.Get(path_ + "?" + query));
    }
    case Form::FORM: {
      // Params is a multimap, so fields go out in key order and repeated keys are all kept.
      httplib::Params fields;
      for (const auto& [key, value] : WithTimestamp()) fields.emplace(key, value);
      fields.emplace("signature", TestCrypto::Sha1Hex(SignedText(false)));
      return HttpReply::From(client.Post(path_, fields));
    }
    case Form::JSON: return HttpReply::From(client.Post(path_, JsonBody(), "application/json"));
    case Form::ENVELOPE: return HttpReply::From(client.Post(path_, EnvelopeBody(), "application/json"));
  }
  // Reached only by a value outside the four forms, and gives an empty reply.
  return {};
}

}  // namespace qm
