/*
 * Starts a program with redirected standard streams, learns how it ended, and takes it down along
 * with the processes it started. The constructor builds the environment and argument arrays and
 * spawns; Poll reaps without blocking, and WaitExit repeats it up to a limit. Stop waits with no
 * limit only after SIGKILL. The result is kept in status_, which also marks the PID as already
 * reaped. Process relations and start times are read from Linux's /proc.
 */
#include "desktop/child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "desktop/wait.h"

extern char** environ;

namespace qm {
namespace {

// The fields of /proc/PID/stat after the command's name, or empty when there is no such process.
std::vector<std::string> StatFields(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat;
  std::getline(in, stat);
  // pid (comm) state ppid ...: the name may hold spaces and parentheses.
  const size_t close = stat.rfind(')');
  std::vector<std::string> fields;
  if (close == std::string::npos) return fields;
  std::istringstream rest(stat.substr(close + 1));
  for (std::string f; rest >> f;) fields.push_back(f);
  return fields;
}

// When the process started (clock ticks since boot): a PID reused later has another.
std::string StartTime(pid_t pid) {
  const std::vector<std::string> f = StatFields(pid);
  // The list begins at field 3 of the stat line, the state, so field 22, the start time, sits at
  // index 22 - 3 = 19.
  return f.size() > 19 ? f[19] : std::string();
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& args, const Environment& env, const std::string& outputFile,
                           const std::vector<int>& keepFds)
    : output_(outputFile) {
  std::vector<std::string> vars;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string var = *e;
    // An inherited variable that env also names is left out, so the child gets one value for it:
    // with HOME in env, the test's own HOME is skipped here and the new one is added below.
    if (env.count(var.substr(0, var.find('='))) == 0) vars.push_back(var);
  }
  for (const auto& [name, value] : env) vars.push_back(name + "=" + value);
  std::vector<char*> envp;
  envp.reserve(vars.size() + 1);
  // envp and argv point into the strings of vars and argCopy, so neither vector may change between
  // here and the spawn.
  for (std::string& v : vars) envp.push_back(v.data());
  envp.push_back(nullptr);
  std::vector<std::string> argCopy = args;
  std::vector<char*> argv;
  argv.reserve(argCopy.size() + 1);
  for (std::string& a : argCopy) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  // The actions run in order: stderr copies stdout's descriptor, so the output file has to be open
  // by now.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  // A descriptor handed on keeps its number: dup2 onto itself clears close-on-exec.
  for (const int fd : keepFds) posix_spawn_file_actions_adddup2(&actions, fd, fd);
  const int failed = posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) {
    pid_ = -1;
    throw std::runtime_error("cannot start " + args[0] + ": " + std::strerror(failed));
  }
}

ChildProcess::~ChildProcess() { Stop(); }

std::optional<int> ChildProcess::Poll() {
  // A reaped PID can be given to another process, so a stored status is returned without waiting
  // again.
  if (status_ || pid_ <= 0) return status_;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) == pid_) {
    if (WIFEXITED(status))
      status_ = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
      status_ = 128 + WTERMSIG(status);
  }
  return status_;
}

std::optional<int> ChildProcess::WaitExit(std::chrono::milliseconds limit) {
  Wait::Until(limit, [this] { return Poll().has_value(); });
  return status_;
}

std::vector<pid_t> ChildProcess::Descendants() const {
  std::multimap<pid_t, pid_t> children;  // parent to child
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    const auto pid = static_cast<pid_t>(std::stol(name));
    const std::vector<std::string> f = StatFields(pid);
    // A process may vanish between the listing and this read, which leaves f empty. Zombies have
    // ended already and are skipped.
    if (f.size() > 1 && f[0] != "Z") children.emplace(static_cast<pid_t>(std::stol(f[1])), pid);
  }
  std::vector<pid_t> out;
  std::vector<pid_t> open = {pid_};
  // Walks down from the child, which is not in the result itself; each process found is queued so
  // that its own children are looked up too.
  while (!open.empty()) {
    const pid_t p = open.back();
    open.pop_back();
    const auto [from, to] = children.equal_range(p);
    for (auto it = from; it != to; ++it) {
      out.push_back(it->second);
      open.push_back(it->second);
    }
  }
  return out;
}

int ChildProcess::Stop(std::chrono::milliseconds grace) {
  if (pid_ <= 0) return -1;
  if (!Poll()) {
    std::vector<std::pair<pid_t, std::string>> left;
    // Taken before the signal: once a parent dies its children get another parent, and the walk
    // from pid_ would miss them.
    for (const pid_t p : Descendants()) left.emplace_back(p, StartTime(p));
    kill(pid_, SIGTERM);
    if (!WaitExit(grace)) {
      kill(pid_, SIGKILL);
      int status = 0;
      waitpid(pid_, &status, 0);
      status_ = 128 + SIGKILL;
    }
    // Only a PID that still has its recorded start time is killed, so a process that got a reused
    // number is spared.
    for (const auto& [p, started] : left)
      if (!started.empty() && StartTime(p) == started) kill(p, SIGKILL);
  }
  return *status_;
}

}  // namespace qm
