/*
 * Starts one child process per link and remembers its pid until a later Poll reaps it. Launch
 * reports only whether the process could be started; a failure of the opener itself shows up
 * later, in the log. Poll never blocks, so a link that takes long to open does not hold up the
 * caller.
 */
#include "engine/services/xdg_open_url.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "engine/core/log.h"

extern char** environ;

namespace qm {

XdgOpenUrl::XdgOpenUrl(std::string program) : program_(std::move(program)) {}

XdgOpenUrl::~XdgOpenUrl() {
  // Openers still running are left to finish on their own.
  Poll();
}

bool XdgOpenUrl::Launch(const std::string& url) {
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) {
    Log::Error("open-url: cannot prepare to start " + program_);
    return false;
  }
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // Closing starts at 3, so the child still shares our standard output and error.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  // argv needs writable char pointers, so both strings are copied.
  std::string program = program_;
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, program_.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns the error number instead of setting errno, hence strerror(rc).
  if (rc != 0) {
    Log::Error("open-url: cannot start " + program_ + ": " + std::strerror(rc));
    return false;
  }
  children_.push_back({pid, Describe(url)});
  return true;
}

void XdgOpenUrl::Poll() {
  // i moves on only past a child still running; after an erase the next entry has slid into slot
  // i.
  for (size_t i = 0; i < children_.size();) {
    int status = 0;
    const pid_t done = waitpid(children_[i].pid, &status, WNOHANG);
    if (done == 0) {
      ++i;
      continue;
    }
    if (done < 0)
      Log::Error("open-url: lost track of " + program_ + ": " + std::strerror(errno));
    else if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
      Log::Error("open-url: " + program_ + " could not open " + children_[i].what + " (exit status " +
                 std::to_string(WEXITSTATUS(status)) + ")");
    else if (WIFSIGNALED(status))
      Log::Error("open-url: " + program_ + " ended by signal " + std::to_string(WTERMSIG(status)) + " while opening " +
                 children_[i].what);
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

}  // namespace qm
