#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qm {

enum class LogLevel { Info, Warning, Error };

// The program's one diagnostic log: lines go to stderr and a ring of recent lines
// (kept for state dumps and bug reports).
class Log {
 public:
  static constexpr size_t kKeep = 200;

  static void Write(LogLevel level, std::string_view text);
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }

  // Oldest first, at most kKeep lines.
  static std::vector<std::string> Recent();
  static void SetEcho(bool toStderr);
  static void Clear();
};

}  // namespace qm
