/*
 * Sends each log line to stderr, to an optional file and to a bounded history in memory, all under
 * one mutex. A line below the terminal level is marked as held back in the history, so lowering
 * the level later can still print it. The file, while open, gets lines of every level.
 */
#include "engine/core/log.h"

#include <unistd.h>

#include <cstdio>
#include <deque>
#include <mutex>

#include "engine/core/log_file.h"
#include "engine/core/log_style.h"

namespace qm {
namespace {

struct LogLine {
  LogLevel level;
  std::string text;  // with its prefix
  bool heldBack;     // below the terminal level when written
};

struct LogState {
  std::mutex mutex;  // tests write from helper threads (crash-safety children, servers)
  std::deque<LogLine> lines;
  bool echo = true;
  LogLevel terminalLevel = LogLevel::Warning;
  bool terminal = isatty(STDERR_FILENO) == 1;
  LogFile file;
};

LogState& State() {
  static LogState state;
  return state;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Warning: return "[warn] ";
    case LogLevel::Error: return "[error] ";
    case LogLevel::Info: break;
  }
  return "[info] ";
}

// The level as a terminal shows it.
const char* TerminalPrefix(LogLevel level) {
  switch (level) {
    case LogLevel::Warning: return "\x1b[33m[warn]\x1b[0m ";
    case LogLevel::Error: return "\x1b[1;31m[error]\x1b[0m ";
    case LogLevel::Info: break;
  }
  return "\x1b[2m[info]\x1b[0m ";
}

void Echo(const LogState& s, LogLevel level, std::string_view line) {
  // Cuts off the plain prefix the stored line starts with, so that a terminal can get the coloured
  // one instead.
  const std::string_view text = line.substr(std::string_view(Prefix(level)).size());
  const std::string shown = s.terminal ? TerminalPrefix(level) + LogStyle::ToTerminal(text) : LogStyle::Strip(line);
  std::fprintf(stderr, "%s\n", shown.c_str());
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  std::string line = Prefix(level);
  line.append(text);
  std::lock_guard lock(s.mutex);
  // With echo off a line does not count as held back, so a later level change will not print it.
  const bool heldBack = s.echo && level < s.terminalLevel;
  if (s.echo && !heldBack) Echo(s, level, line);
  if (s.file.IsOpen()) s.file.WriteLine(LogStyle::Strip(line));
  // Moves the line away, so this has to come after the echo and the file write.
  s.lines.push_back({level, std::move(line), heldBack});
  while (s.lines.size() > kKeep) s.lines.pop_front();
}

std::vector<std::string> Log::Recent() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  std::vector<std::string> recent;
  recent.reserve(s.lines.size());
  for (const LogLine& line : s.lines) recent.push_back(line.text);
  return recent;
}

void Log::SetTerminalLevel(LogLevel lowest) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.terminalLevel = lowest;
  if (!s.echo) return;
  for (LogLine& line : s.lines) {
    // Going from Warning to Info prints the held-back Info lines still in the history, oldest
    // first; clearing the mark keeps a later call from printing them again.
    if (!line.heldBack || line.level < lowest) continue;
    Echo(s, line.level, line.text);
    line.heldBack = false;
  }
}

void Log::SetEcho(bool toStderr) {
  std::lock_guard lock(State().mutex);
  State().echo = toStderr;
}

bool Log::OpenFile(const std::string& path, size_t capBytes) {
  std::string error;
  bool opened = false;
  {
    // The lock ends with this block, before the warning is logged: Write takes the same mutex,
    // which is not recursive.
    std::lock_guard lock(State().mutex);
    opened = State().file.Open(path, capBytes, error);
  }
  if (!opened) Warning("log: " + error + "; the log goes to the terminal only");
  return opened;
}

void Log::CloseFile() {
  std::lock_guard lock(State().mutex);
  State().file.Close();
}

void Log::Clear() {
  std::lock_guard lock(State().mutex);
  State().lines.clear();
}

}  // namespace qm
