#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace qm {

// One running copy of the program per data folder. The first copy holds an exclusive lock on
// "<folder>.lock" in the data folder (the kernel lets go of it however the copy ends, so a lock
// left by a killed copy is free for the next one) and listens on the local socket
// "<folder>.socket" beside it. A later start finds the lock taken and asks the running copy,
// over the socket, to bring its window to the front. Only processes of the same user are
// answered. The folder name is the program's (AppIdentity::folder).
class InstanceLock {
 public:
  enum class State {
    Owner,       // this copy holds the lock
    OtherCopy,   // another copy holds it
    Unlockable,  // the folder cannot hold a lock file (missing, read-only): nothing is guarded
  };

  // Takes the lock in `dataDir` when it is free, and opens the socket.
  explicit InstanceLock(const std::string& dataDir);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  [[nodiscard]] State state() const { return state_; }
  // The process that holds the lock, as it wrote itself into the file; 0 when unknown.
  [[nodiscard]] pid_t holder() const { return holder_; }
  // Why the lock could not be had (Unlockable).
  [[nodiscard]] const std::string& error() const { return error_; }

  // OtherCopy: asks the running copy to come to the front and waits up to `wait` for its
  // answer. True when it answered.
  [[nodiscard]] bool AskToComeForward(std::chrono::milliseconds wait) const;
  // Owner: answers later starts from a thread of its own; `comeForward` is called there for each.
  void Listen(std::function<void()> comeForward);
  // Ends the listening thread; later starts still find the lock taken until this is destroyed.
  void StopListening();

 private:
  void Serve(const std::function<void()>& comeForward) const;
  void Answer(int client, const std::function<void()>& comeForward) const;
  // The socket's name in the folder, or its name through the folder's descriptor when the full
  // path is too long for a socket address.
  [[nodiscard]] std::string SocketAddress() const;

  State state_ = State::Unlockable;
  std::string dir_;
  std::string socketPath_;
  int dirFd_ = -1;
  int lockFd_ = -1;
  int listenFd_ = -1;
  int stopPipe_[2] = {-1, -1};
  pid_t holder_ = 0;
  std::string error_;
  std::thread server_;
};

}  // namespace qm
