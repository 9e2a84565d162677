/*
 * Lets one process at a time own a data folder through a non-blocking flock, and lets a later
 * process ask the owner over a Unix stream socket to show its window. The constructor settles the
 * state once: an owner goes on to bind the socket, another copy only reads the holder's process
 * id. The exchange is one line each way: AskToComeForward sends kAsk, and Answer, run by Serve on
 * the listening thread, calls the callback and sends kAnswer. StopListening wakes that thread
 * through a pipe and joins it, which has to happen before the descriptors it polls are closed.
 */
#include "engine/services/instance_lock.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>

#include "engine/core/app_identity.h"
#include "engine/core/log.h"

namespace qm {
namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr char kAsk[] = "forward\n";
constexpr char kAnswer[] = "ok\n";
// A client that connects and says nothing is not waited for longer than this.
constexpr int kClientMilliseconds = 500;

// Counts down to a fixed due time, so several waits share one limit. Once it has passed the result
// is 0, which makes poll look without waiting.
int MillisecondsLeft(SteadyClock::time_point due) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(due - SteadyClock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// Waits until `fd` can be read; false when the time ran out first.
bool WaitReadable(int fd, int milliseconds) {
  pollfd p{fd, POLLIN, 0};
  int ready = 0;
  do {
    ready = ::poll(&p, 1, milliseconds);
  } while (ready < 0 && errno == EINTR);
  // A peer that hung up counts as readable too; the recv that follows then returns 0 and ends the
  // reading.
  return ready > 0;
}

bool WriteAll(int fd, const char* text, size_t size) {
  while (size > 0) {
    // Without MSG_NOSIGNAL, a peer that has already closed would raise SIGPIPE, which by default
    // ends the process. A send may also take only part of the text, so the loop goes on from
    // there.
    const ssize_t n = ::send(fd, text, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Reads what arrives within the time, up to the first line end or `size` bytes.
std::string ReadLine(int fd, size_t size, int milliseconds) {
  const auto due = SteadyClock::now() + std::chrono::milliseconds(milliseconds);
  std::string line;
  // Pieces of up to 16 bytes are appended whole, so the result can run past the line end or
  // `size`. Callers compare the full text, so extra bytes make it a mismatch.
  char buffer[16];
  while (line.size() < size && line.find('\n') == std::string::npos && WaitReadable(fd, MillisecondsLeft(due))) {
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    line.append(buffer, static_cast<size_t>(n));
  }
  return line;
}

bool FillAddress(const std::string& path, sockaddr_un& address) {
  address = {};
  address.sun_family = AF_UNIX;
  // The path needs room for its closing zero: with the 108 bytes Linux gives sun_path, 107
  // characters fit and 108 do not.
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

}  // namespace

InstanceLock::InstanceLock(const std::string& dataDir) : dir_(dataDir) {
  const std::string& folder = AppIdentity::Current().folder;
  const std::filesystem::path lockPath = std::filesystem::path(dataDir) / (folder + ".lock");
  socketPath_ = (std::filesystem::path(dataDir) / (folder + ".socket")).string();
  // This descriptor serves only as an anchor for names in the folder: the /proc path in
  // SocketAddress and the unlinkat calls.
  dirFd_ = ::open(dataDir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  // The flock belongs to the open file, so without O_CLOEXEC a program started from here would
  // inherit it and keep the folder locked after this copy ended. O_NOFOLLOW makes the open fail on
  // a symbolic link.
  lockFd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  // A read-only folder still holds a lock on a file that is there.
  const bool writable = lockFd_ >= 0;
  if (!writable) lockFd_ = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (lockFd_ < 0 || dirFd_ < 0) {
    error_ = std::string("cannot open ") + lockPath.string() + ": " + std::strerror(errno);
    return;
  }
  int locked = 0;
  do {
    locked = ::flock(lockFd_, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    if (errno != EWOULDBLOCK) {
      error_ = std::string("cannot lock ") + lockPath.string() + ": " + std::strerror(errno);
      return;
    }
    state_ = State::OtherCopy;
    // The buffer keeps a zero at its end, and parsing stops at the line end: "4711\n" gives 4711.
    // A file the holder has not filled yet leaves holder_ at 0.
    char text[24] = {};
    const ssize_t n = ::pread(lockFd_, text, sizeof text - 1, 0);
    int pid = 0;
    if (n > 0 && std::from_chars(text, text + n, pid).ec == std::errc() && pid > 0) holder_ = pid;
    return;
  }
  state_ = State::Owner;
  holder_ = ::getpid();
  if (writable) {
    const std::string pid = std::to_string(holder_) + "\n";
    if (::ftruncate(lockFd_, 0) != 0 || ::pwrite(lockFd_, pid.data(), pid.size(), 0) < 0)
      Log::Warning("single copy: cannot write the process into " + lockPath.string() + ": " + std::strerror(errno));
  }
  // A socket left by a copy that was killed: the lock says no one answers on it.
  ::unlinkat(dirFd_, (folder + ".socket").c_str(), 0);
  // bind refuses a name that exists, so the old socket has to be gone by now. Removing it is only
  // right while holding the lock, or a running copy would lose its socket.
  sockaddr_un address{};
  listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listenFd_ < 0 || !FillAddress(SocketAddress(), address) ||
      ::bind(listenFd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listenFd_, 8) != 0) {
    Log::Warning("single copy: cannot listen on " + socketPath_ + ": " + std::strerror(errno) +
                 "; a second start cannot bring this window to the front");
    // The copy stays Owner without a socket. With listenFd_ at -1, Listen does nothing and the
    // destructor leaves the socket name alone.
    if (listenFd_ >= 0) ::close(listenFd_);
    listenFd_ = -1;
  }
}

// The socket is removed while the lock is still held. Were the lock released first, a new owner
// could bind its own socket and have it deleted here.
InstanceLock::~InstanceLock() {
  StopListening();
  if (listenFd_ >= 0) {
    ::close(listenFd_);
    ::unlinkat(dirFd_, (AppIdentity::Current().folder + ".socket").c_str(), 0);
  }
  // The lock file stays: removing it while a later start opens it would give two copies two locks.
  if (lockFd_ >= 0) ::close(lockFd_);
  if (dirFd_ >= 0) ::close(dirFd_);
}

// Binding and connecting both come through here, each process with its own dirFd_. With descriptor
// 5 a long path becomes "/proc/self/fd/5/<folder>.socket", which leads to the same file.
std::string InstanceLock::SocketAddress() const {
  sockaddr_un probe{};
  if (socketPath_.size() < sizeof probe.sun_path) return socketPath_;
  return "/proc/self/fd/" + std::to_string(dirFd_) + "/" + AppIdentity::Current().folder + ".socket";
}

bool InstanceLock::AskToComeForward(std::chrono::milliseconds wait) const {
  const auto due = SteadyClock::now() + wait;
  sockaddr_un address{};
  if (state_ != State::OtherCopy || !FillAddress(SocketAddress(), address)) return false;
  // Two copies started together: the other may not be listening yet.
  for (;;) {
    // Each attempt gets a new socket, as one whose connect failed is not to be relied on for
    // another.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
      // Once connected there is no second attempt: a refused request or a missing answer is final.
      const bool answered =
          WriteAll(fd, kAsk, sizeof kAsk - 1) && ReadLine(fd, sizeof kAnswer, MillisecondsLeft(due)) == kAnswer;
      ::close(fd);
      return answered;
    }
    const int error = errno;
    ::close(fd);
    // ENOENT means there is no socket file yet, ECONNREFUSED that nobody listens on it; both can
    // pass while the owner starts. Other errors, or the end of the wait, give up.
    if ((error != ENOENT && error != ECONNREFUSED && error != EAGAIN) || MillisecondsLeft(due) == 0) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void InstanceLock::Listen(std::function<void()> comeForward) {
  if (state_ != State::Owner || listenFd_ < 0 || server_.joinable()) return;
  if (::pipe2(stopPipe_, O_CLOEXEC) != 0) {
    Log::Warning(std::string("single copy: cannot start listening: ") + std::strerror(errno));
    return;
  }
  // The thread uses this object until it is joined, which the destructor does through
  // StopListening.
  server_ = std::thread([this, comeForward = std::move(comeForward)] { Serve(comeForward); });
}

// Must not be called from the comeForward callback, which runs on the very thread being joined.
// The join also waits for a client being answered at that moment.
void InstanceLock::StopListening() {
  if (server_.joinable()) {
    const char stop = 0;
    while (::write(stopPipe_[1], &stop, 1) < 0 && errno == EINTR) {
    }
    server_.join();
  }
  // Back at -1, a second call finds nothing to close, and Listen can start again with a new pipe.
  for (int& fd : stopPipe_) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

void InstanceLock::Serve(const std::function<void()>& comeForward) const {
  for (;;) {
    pollfd fds[2] = {{listenFd_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // Stopping goes before a waiting client, so no new request is taken up once the byte has
    // arrived.
    if (fds[1].revents != 0) return;
    if ((fds[0].revents & POLLIN) == 0) continue;
    const int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    Answer(client, comeForward);
    ::close(client);
  }
}

void InstanceLock::Answer(int client, const std::function<void()>& comeForward) const {
  ucred peer{};
  socklen_t size = sizeof peer;
  // The folder is the user's own; another user's process has no say over this window.
  if (::getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != ::getuid()) return;
  if (ReadLine(client, sizeof kAsk, kClientMilliseconds) != kAsk) return;
  // The callback returns before the answer goes out, so "ok" tells the asking copy that the
  // request was carried out, not merely received.
  comeForward();
  WriteAll(client, kAnswer, sizeof kAnswer - 1);
}

}  // namespace qm
