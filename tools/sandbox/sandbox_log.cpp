#include "sandbox_log.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace qm::sandbox {

void SandboxLog::Info(std::string_view text) {
  // Paths come from clients: control characters are shown escaped so a line stays one line.
  std::string line = "[sandbox] ";
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      line += escaped;
    } else {
      line.push_back(c);
    }
  }
  line.push_back('\n');
  static std::mutex mutex;
  std::lock_guard<std::mutex> lock(mutex);
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace qm::sandbox
