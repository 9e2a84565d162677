#include "engine/core/log.h"

#include <cstdio>
#include <deque>
#include <mutex>

namespace qm {
namespace {

struct LogState {
  std::mutex mutex;  // tests write from helper threads (crash-safety children, servers)
  std::deque<std::string> lines;
  bool echo = true;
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

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  std::string line = Prefix(level);
  line.append(text);
  std::lock_guard lock(s.mutex);
  if (s.echo) std::fprintf(stderr, "%s\n", line.c_str());
  s.lines.push_back(std::move(line));
  while (s.lines.size() > kKeep) s.lines.pop_front();
}

std::vector<std::string> Log::Recent() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  return {s.lines.begin(), s.lines.end()};
}

void Log::SetEcho(bool toStderr) {
  std::lock_guard lock(State().mutex);
  State().echo = toStderr;
}

void Log::Clear() {
  std::lock_guard lock(State().mutex);
  State().lines.clear();
}

}  // namespace qm
