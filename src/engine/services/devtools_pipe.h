#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

// Chromium's debugging pipe: JSON texts, each ended by a NUL byte, over one connected stream
// socket that Chromium sees as its fd 3 (what it reads) and fd 4 (what it writes). The socket is
// non-blocking: Send queues, Poll writes what it can and reads what is there, so the frame loop
// never waits on the browser.
//
// A message is at most `maxMessage` bytes (the NUL not counted) either way. An outgoing one over
// that is refused; an incoming one over that closes the pipe, since nothing after it can be
// trusted to be framed right.
class DevtoolsPipe {
 public:
  static constexpr size_t kDefaultMaxMessage = 16u << 20;

  // Takes ownership of `fd` and makes it non-blocking.
  explicit DevtoolsPipe(int fd, size_t maxMessage = kDefaultMaxMessage);
  ~DevtoolsPipe();
  DevtoolsPipe(const DevtoolsPipe&) = delete;
  DevtoolsPipe& operator=(const DevtoolsPipe&) = delete;

  // Queues one message. False (nothing queued) when the pipe is closed or can no longer be
  // written, or the message is over the size limit or holds a NUL byte, which would end it early.
  bool Send(std::string_view message);
  // Writes queued output and returns the whole messages that have arrived, oldest first. When
  // the peer hangs up or the pipe fails, the messages before that are still returned and the
  // pipe is closed (see Problem).
  std::vector<std::string> Poll();
  void Close(std::string why);

  [[nodiscard]] bool IsOpen() const { return fd_ >= 0; }
  // Why the pipe closed; empty while it is open.
  [[nodiscard]] const std::string& Problem() const { return problem_; }
  // Bytes queued and not yet written.
  [[nodiscard]] size_t Unsent() const { return out_.size() - outStart_; }

 private:
  void Flush();
  void Read(std::vector<std::string>& messages);

  int fd_ = -1;
  size_t maxMessage_;
  std::string in_;   // bytes of the message being received
  std::string out_;  // queued output; written from outStart_
  size_t outStart_ = 0;
  std::string problem_;
  std::string writeProblem_;  // a failed write, reported once the input is read
};

}  // namespace qm
