/*
 * Turns the command line into filled options, or into one message saying why it cannot. The loop
 * in Parse reads words in pairs, an option and then its value, and stops at the first word it
 * cannot use. Required options and key lengths are checked after the loop, so the options may come
 * in any order.
 */
#include "sandbox_options.h"

#include "aes_cbc.h"

#include <charconv>
#include <map>

namespace qm::sandbox {

const char* SandboxOptions::Usage() {
  return "usage: quillomar-sandbox --port P --app-key K --app-secret S --auth-key A "
         "[--encrypt-key E]\n"
         "  --port P         loopback port, 0 picks a free one\n"
         "  --app-key K      payment-center application key\n"
         "  --app-secret S   payment-center signing secret (16, 24 or 32 bytes)\n"
         "  --auth-key A     game-server signature key\n"
         "  --encrypt-key E  game-server message key (16, 24 or 32 bytes)\n"
         "Stops on SIGTERM or when stdin closes.\n";
}

bool SandboxOptions::Parse(const std::vector<std::string>& args, SandboxOptions& out, std::string& error) {
  out = SandboxOptions();
  // One table both recognises the text options and says which field each fills; when an option is
  // repeated, the last value stays.
  std::map<std::string, std::string*> texts = {{"--app-key", &out.appKey},
                                               {"--app-secret", &out.appSecret},
                                               {"--auth-key", &out.authKey},
                                               {"--encrypt-key", &out.encryptKey}};
  // Port 0 is a valid request as well as the default, so only this flag tells a missing --port
  // from "--port 0".
  bool havePort = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& name = args[i];
    // Help returns true before the required options are checked, so the caller must look at help
    // before using the other fields.
    if (name == "--help" || name == "-h") {
      out.help = true;
      return true;
    }
    const bool known = name == "--port" || texts.count(name) != 0;
    if (!known) {
      // A stray value may be a key: only option-looking words are echoed.
      error = name.rfind("--", 0) == 0 && name.size() <= 32 ? "unknown option " + name
                                                            : "unexpected argument; every value follows its option";
      return false;
    }
    if (i + 1 >= args.size()) {
      error = name + " needs a value";
      return false;
    }
    const std::string& value = args[++i];
    if (name == "--port") {
      const char* end = value.data() + value.size();
      // from_chars stops at the first character that is not part of the number, so ptr must reach
      // end: "80x" stops after 80 and is refused. An empty value fails through ec.
      auto [ptr, ec] = std::from_chars(value.data(), end, out.port);
      if (ec != std::errc() || ptr != end || out.port < 0 || out.port > 65535) {
        error = "--port must be a number from 0 to 65535";
        return false;
      }
      havePort = true;
    } else {
      *texts[name] = value;
    }
  }
  if (!havePort) {
    error = "--port is required";
  } else if (out.appKey.empty()) {
    error = "--app-key is required";
  } else if (out.appSecret.empty()) {
    error = "--app-secret is required";
  } else if (!AesCbc::IsKeyLength(out.appSecret.size())) {
    error = "--app-secret must be 16, 24 or 32 bytes: it also keys the card page scripts";
  } else if (out.authKey.empty()) {
    error = "--auth-key is required";
  } else if (!out.encryptKey.empty() && !AesCbc::IsKeyLength(out.encryptKey.size())) {
    error = "--encrypt-key must be 16, 24 or 32 bytes";
  }
  // The result is read from error, so the caller must pass it in empty.
  return error.empty();
}

}  // namespace qm::sandbox
