/*
 * Carries NUL-terminated messages over a non-blocking socket. Send appends to an output buffer and
 * tries to write at once; Poll writes the remainder, then cuts the received bytes into messages. A
 * failed write is only noted, and Poll closes the pipe after reading, so messages already received
 * aren't lost.
 */
#include "engine/services/devtools_pipe.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qm {
namespace {

// Bounds one frame's reading when the browser sends a flood; the rest waits for the next frame.
constexpr size_t kReadPerPoll = 4u << 20;

}  // namespace

DevtoolsPipe::DevtoolsPipe(int fd, size_t maxMessage) : fd_(fd), maxMessage_(maxMessage) {
  if (fd_ < 0) {
    // Set directly, because Close does nothing without a descriptor.
    problem_ = "no connection";
    return;
  }
  const int flags = fcntl(fd_, F_GETFL);
  if (flags < 0 || fcntl(fd_, F_SETFL, flags | O_NONBLOCK) < 0)
    Close(std::string("cannot make the pipe non-blocking: ") + std::strerror(errno));
}

DevtoolsPipe::~DevtoolsPipe() {
  if (fd_ >= 0) close(fd_);
}

// Only the first call takes effect, so the original reason is kept. Unsent output and a
// half-received message are dropped.
void DevtoolsPipe::Close(std::string why) {
  if (fd_ < 0) return;
  close(fd_);
  fd_ = -1;
  problem_ = std::move(why);
  in_.clear();
  out_.clear();
  outStart_ = 0;
}

bool DevtoolsPipe::Send(std::string_view message) {
  if (fd_ < 0 || !writeProblem_.empty() || message.size() > maxMessage_ || message.find('\0') != std::string_view::npos)
    return false;
  out_.append(message);
  out_.push_back('\0');
  // A write failure here still returns true; it shows up at the next Poll.
  Flush();
  return true;
}

std::vector<std::string> DevtoolsPipe::Poll() {
  std::vector<std::string> messages;
  Flush();
  Read(messages);
  // If Read has already closed the pipe, its reason stands.
  if (fd_ >= 0 && !writeProblem_.empty()) Close(writeProblem_);
  return messages;
}

void DevtoolsPipe::Flush() {
  while (fd_ >= 0 && writeProblem_.empty() && outStart_ < out_.size()) {
    // MSG_NOSIGNAL: a browser that has gone must not take the program down with SIGPIPE.
    const ssize_t n = send(fd_, out_.data() + outStart_, out_.size() - outStart_, MSG_NOSIGNAL);
    if (n > 0) {
      outStart_ += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // The socket is full; the rest stays queued from outStart_.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    // The pipe closes at the next poll, after what the browser sent before it left is read.
    writeProblem_ = std::string("writing to the browser failed: ") + std::strerror(errno);
    out_.clear();
    outStart_ = 0;
    return;
  }
  if (outStart_ == out_.size()) {
    out_.clear();
    outStart_ = 0;
  } else if (outStart_ > (1u << 20)) {
    // Dropping the written part only beyond 1 MiB avoids shifting the buffer after each partial
    // write.
    out_.erase(0, outStart_);
    outStart_ = 0;
  }
}

void DevtoolsPipe::Read(std::vector<std::string>& messages) {
  char buffer[64 * 1024];
  size_t total = 0;
  // Checked between reads, so one poll can exceed the limit by less than one buffer.
  while (fd_ >= 0 && total < kReadPerPoll) {
    const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
    if (n == 0) {
      Close("the browser closed the pipe");
      return;
    }
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) return;
      Close(std::string("reading from the browser failed: ") + std::strerror(errno));
      return;
    }
    total += static_cast<size_t>(n);
    std::string_view chunk(buffer, static_cast<size_t>(n));
    // A chunk may hold several messages or a fragment: after {"a":1}, a NUL and {"b", the first is
    // delivered and {"b" waits in in_ for more bytes.
    while (!chunk.empty()) {
      const size_t end = chunk.find('\0');
      const std::string_view part = chunk.substr(0, end);
      // Tested before appending, so in_ never grows past the limit, even when no NUL arrives.
      if (in_.size() + part.size() > maxMessage_) {
        Close("the browser sent a message of more than " + std::to_string(maxMessage_) + " bytes");
        return;
      }
      in_.append(part);
      if (end == std::string_view::npos) break;
      messages.push_back(std::move(in_));
      in_.clear();
      chunk.remove_prefix(end + 1);
    }
  }
}

}  // namespace qm
