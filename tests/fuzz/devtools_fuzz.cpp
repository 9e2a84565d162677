// What the browser writes on the debugging pipe: the input goes in at the browser's end of a
// real socket (then the browser hangs up) and the session reads it, with two commands waiting
// for their answers; every answer and event is handed to its callback as the web view does.
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "engine/services/devtools_pipe.h"
#include "engine/services/devtools_session.h"

namespace {

void Touch(const nlohmann::json& value) { (void)value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qm::Log::SetEcho(false);
  // Bigger inputs would not fit the socket's buffer before anyone reads.
  if (size > 100000) return 0;
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) return 0;
  int buffer = 1 << 20;
  setsockopt(ends[1], SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
  {
    // A small message limit on half the inputs, so the pipe's refusal of long messages is read too.
    qm::DevtoolsSession session(ends[0], (size & 1) ? 64 : qm::DevtoolsPipe::kDefaultMaxMessage);
    int answered = 0;
    const auto done = [&answered](const qm::DevtoolsSession::Answer& answer) {
      answered += answer.Ok() ? 1 : 0;
      Touch(answer.result);
    };
    session.Send("Target.getTargets", nlohmann::json::object(), "", done);
    session.Send("Runtime.evaluate", {{"expression", "1"}}, "SESSION", done);
    for (size_t sent = 0; sent < size;) {
      const ssize_t n = write(ends[1], data + sent, size - sent);
      if (n <= 0) break;
      sent += static_cast<size_t>(n);
    }
    close(ends[1]);
    for (int round = 0; round < 3 && session.IsOpen(); ++round) {
      for (qm::DevtoolsSession::Message& message : session.Poll()) {
        if (message.done) message.done(message.answer);
        Touch(message.params);
      }
    }
    for (qm::DevtoolsSession::Message& message : session.Close("done"))
      if (message.done) message.done(message.answer);
  }
  qm::Log::Clear();
  return 0;
}
