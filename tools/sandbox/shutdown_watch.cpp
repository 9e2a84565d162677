/*
 * Turns signals and the end of stdin into one blocking wait: the constructor blocks the signals
 * and opens a descriptor that reports them, and Wait polls it together with stdin.
 */
#include "shutdown_watch.h"

#include <poll.h>
#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qm::sandbox {

ShutdownWatch::ShutdownWatch() {
  sigemptyset(&mask_);
  sigaddset(&mask_, SIGTERM);
  sigaddset(&mask_, SIGINT);
  sigaddset(&mask_, SIGHUP);
  // Unblocked, these signals would take their default action and end the process before signalfd
  // could report them.
  pthread_sigmask(SIG_BLOCK, &mask_, nullptr);
  signalFd_ = signalfd(-1, &mask_, SFD_CLOEXEC);
}

ShutdownWatch::~ShutdownWatch() {
  if (signalFd_ >= 0) {
    close(signalFd_);
  }
}

std::string ShutdownWatch::Wait() {
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {signalFd_, POLLIN, 0}};
  char buffer[4096];
  for (;;) {
    fds[0].revents = 0;
    fds[1].revents = 0;
    if (poll(fds, signalFd_ >= 0 ? 2 : 1, -1) < 0) {
      if (errno == EINTR) {
        continue;
      }
      return std::string("poll failed: ") + std::strerror(errno);
    }
    // Checked before stdin, so when both are ready the signal is the reason returned, for example
    // "signal TERM".
    if (fds[1].revents != 0) {
      signalfd_siginfo info;
      if (read(signalFd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
        return std::string("signal ") + sigabbrev_np(static_cast<int>(info.ssi_signo));
      }
    }
    // Any event counts, not just POLLIN: a closed pipe may report POLLHUP alone, and the read then
    // returns 0.
    if (fds[0].revents != 0) {
      // Whatever is typed is thrown away; only the end of input counts.
      const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
      if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) {
        return "stdin closed";
      }
    }
  }
}

}  // namespace qm::sandbox
