#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qm {

// One program a window test starts: posix_spawn with an argument list (no shell), the test's
// environment with some variables added or replaced, stdin from /dev/null and stdout and
// stderr into one file. The destructor ends it by its PID (SIGTERM, then SIGKILL) and reaps it.
class ChildProcess {
 public:
  using Environment = std::map<std::string, std::string>;

  // Throws std::runtime_error when the program cannot be started.
  ChildProcess(const std::vector<std::string>& args, const Environment& env, const std::string& outputFile,
               const std::vector<int>& keepFds = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  [[nodiscard]] pid_t Pid() const { return pid_; }
  [[nodiscard]] const std::string& OutputFile() const { return output_; }
  // The exit code (128 + signal when a signal ended it) once it has ended; nothing while it runs.
  std::optional<int> Poll();
  // Polls until it ends or `limit` passes.
  std::optional<int> WaitExit(std::chrono::milliseconds limit);
  // SIGTERM, a grace of `grace`, then SIGKILL; the exit code. Whatever it started itself and
  // left running (found through /proc before the SIGTERM) is killed by PID too.
  int Stop(std::chrono::milliseconds grace = std::chrono::seconds(10));
  // The processes it started, and theirs, now running.
  [[nodiscard]] std::vector<pid_t> Descendants() const;

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
  std::string output_;
};

}  // namespace qm
