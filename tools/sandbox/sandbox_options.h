#pragma once

#include <string>
#include <vector>

namespace qm::sandbox {

// The command line: --port P --app-key K --app-secret S --auth-key A [--encrypt-key E].
class SandboxOptions {
 public:
  int port = 0;            // 0: any free port
  std::string appKey;      // payment-center application key
  std::string appSecret;   // payment-center signing secret; also keys the card page scripts
  std::string authKey;     // game-server signature key
  std::string encryptKey;  // game-server message key; empty: encrypted bodies are refused
  bool help = false;

  // False with a message on a bad command line. Messages name options, never their values.
  [[nodiscard]] static bool Parse(const std::vector<std::string>& args, SandboxOptions& out, std::string& error);
  static const char* Usage();
};

}  // namespace qm::sandbox
