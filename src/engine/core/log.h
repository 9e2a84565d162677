#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qm {

enum class LogLevel { Info, Warning, Error };

// The program's one diagnostic log: lines go to stderr (colour tags as colours on a terminal,
// stripped otherwise) from the terminal level up, to the log file when one is open (stripped),
// and to a ring of recent lines (as written, kept for state dumps and bug reports).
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
  // The lowest level stderr shows (warnings at first: the person at the terminal is not told
  // the details). Lowering it also shows the held-back lines still in the ring, so a level
  // chosen late (a setting) shows the start as well.
  static void SetTerminalLevel(LogLevel lowest);
  // Starts the run's log file (see LogFile); false, logged, when it cannot be had.
  static bool OpenFile(const std::string& path, size_t capBytes);
  static void CloseFile();
  static void Clear();
};

}  // namespace qm
