#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/devtools_pipe.h"

namespace qm {

// The DevTools protocol over the debugging pipe: commands with ids and their answers, and the
// events of the browser and of the pages attached in flattened mode (told apart by session id).
//
// Nothing is called from inside Send or Poll: Poll hands back what arrived, each answer together
// with the callback of its command, and the caller runs them. That way a callback may destroy the
// session (or its owner) without the session being in the middle of anything.
//
// Every command gets exactly one answer from Poll or Close, unless the session is destroyed
// first, which drops them.
class DevtoolsSession {
 public:
  struct Answer {
    bool answered = false;  // false: the command never reached the browser or the pipe closed first
    std::string error;      // the browser's error message; empty on success
    nlohmann::json result;  // the command's result on success
    [[nodiscard]] bool Ok() const { return answered && error.empty(); }
  };
  using Done = std::function<void(const Answer&)>;

  struct Message {
    // An answer: `done` is set and gets `answer`.
    Done done;
    Answer answer;
    // An event: `method` and `params`; `sessionId` is empty for the browser's own events.
    std::string method;
    nlohmann::json params;
    std::string sessionId;
  };

  explicit DevtoolsSession(int fd, size_t maxMessage = DevtoolsPipe::kDefaultMaxMessage);
  ~DevtoolsSession();
  DevtoolsSession(const DevtoolsSession&) = delete;
  DevtoolsSession& operator=(const DevtoolsSession&) = delete;

  // Sends `method` to the browser (`sessionId` empty) or to an attached page. `done` may be
  // empty when the answer does not matter.
  void Send(std::string_view method, nlohmann::json params, std::string_view sessionId, Done done);
  // Answers and events that have arrived, in order, after the answers of commands that could not
  // be sent. A text that is not a protocol message is logged and skipped.
  std::vector<Message> Poll();
  // Closes the pipe; returns an unanswered Answer for every command still waiting.
  std::vector<Message> Close(std::string why);

  [[nodiscard]] bool IsOpen() const { return pipe_.IsOpen(); }
  [[nodiscard]] const std::string& Problem() const { return pipe_.Problem(); }
  [[nodiscard]] size_t Waiting() const { return waiting_.size() + unsent_.size(); }

 private:
  bool Parse(const std::string& text, Message& out);

  DevtoolsPipe pipe_;
  int64_t nextId_ = 1;
  std::map<int64_t, Done> waiting_;
  std::vector<Message> unsent_;
};

}  // namespace qm
