/*
 * Builds the text a game-server request is signed over, in one of two layouts, and hashes it with
 * the auth key appended directly, with no separator.
 */
#include "game_server_signature.h"

#include "digest.h"

namespace qm::sandbox {

std::string GameServerSignature::ForParams(const WireParams& params, std::string_view authKey, bool isGet) {
  std::string text;
  for (const auto& [key, value] : params.SortedByKey()) {
    if (key == "signature" || key == "file") {
      continue;
    }
    if (!text.empty()) {
      text += '&';
    }
    text += key;
    text += '=';
    if (isGet && key.find("picture") != std::string::npos) {
      for (char c : value) {
        text += c == '&' ? std::string("%26") : std::string(1, c);
      }
    } else {
      text += value;
    }
  }
  // With a=1, b=2 and key K the hashed text is "a=1&b=2K"; when no parameter is signed it is the
  // key alone.
  text += authKey;
  return Digest::Sha1Hex(text);
}

std::string GameServerSignature::ForEnvelope(std::string_view encrypted, std::string_view timestamp,
                                             std::string_view authKey) {
  std::string text = "encrypted=";
  text += encrypted;
  text += "&timestamp=";
  text += timestamp;
  text += authKey;
  return Digest::Sha1Hex(text);
}

}  // namespace qm::sandbox
