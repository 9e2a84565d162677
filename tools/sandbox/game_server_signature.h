#pragma once

#include "wire_params.h"

#include <string>
#include <string_view>

namespace qm::sandbox {

// The game server's signatures, lower-case hex SHA-1 of a text followed by the auth key.
class GameServerSignature {
 public:
  // Text: key=value of every parameter but "signature" and "file", sorted by key, joined by
  // "&". In a GET, "&" inside a value whose key contains "picture" is signed as "%26".
  static std::string ForParams(const WireParams& params, std::string_view authKey, bool isGet);
  // Text: "encrypted=" E "&timestamp=" T.
  static std::string ForEnvelope(std::string_view encrypted, std::string_view timestamp, std::string_view authKey);
};

}  // namespace qm::sandbox
