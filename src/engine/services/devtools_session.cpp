/*
 * Matches answers to commands by id and turns other messages into events. Send stores each
 * callback in waiting_, or in unsent_ when the pipe refuses the command; Poll returns the refused
 * ones first, then what Parse makes of the received texts. Poll doesn't fail waiting commands when
 * the pipe closes: the caller must call Close to get those back.
 */
#include "engine/services/devtools_session.h"

#include "engine/core/json_depth.h"
#include "engine/core/log.h"

namespace qm {

DevtoolsSession::DevtoolsSession(int fd, size_t maxMessage) : pipe_(fd, maxMessage) {}

DevtoolsSession::~DevtoolsSession() = default;

void DevtoolsSession::Send(std::string_view method, nlohmann::json params, std::string_view sessionId, Done done) {
  const int64_t id = nextId_++;
  nlohmann::json command = {{"id", id}, {"method", method}, {"params", std::move(params)}};
  if (!sessionId.empty()) command["sessionId"] = sessionId;
  // Invalid UTF-8 is replaced instead of making dump throw, and JSON escapes control characters,
  // so no raw NUL reaches the pipe. Registering the callback afterwards is fine, since answers are
  // read only in Poll.
  if (pipe_.Send(command.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))) {
    waiting_.emplace(id, std::move(done));
    return;
  }
  Message unsent;
  unsent.done = std::move(done);
  // answered stays false, which tells this apart from a refusal by the browser.
  unsent.answer.error = pipe_.IsOpen() ? "the command is larger than the pipe allows" : "the browser is gone";
  unsent_.push_back(std::move(unsent));
}

std::vector<DevtoolsSession::Message> DevtoolsSession::Poll() {
  std::vector<Message> messages = std::move(unsent_);
  // A moved-from vector has no guaranteed content, so it is cleared explicitly.
  unsent_.clear();
  for (const std::string& text : pipe_.Poll()) {
    Message m;
    if (Parse(text, m)) messages.push_back(std::move(m));
  }
  return messages;
}

std::vector<DevtoolsSession::Message> DevtoolsSession::Close(std::string why) {
  pipe_.Close(std::move(why));
  std::vector<Message> messages = std::move(unsent_);
  unsent_.clear();
  // Answers come out in the order the commands were sent, since the map is sorted by rising id. A
  // callback may be empty, so the caller must test it.
  for (auto& [id, done] : waiting_) {
    Message m;
    m.done = std::move(done);
    m.answer.error = "the browser is gone";
    messages.push_back(std::move(m));
  }
  waiting_.clear();
  return messages;
}

// False means the text is skipped. If it was a damaged answer, its command stays in waiting_ until
// Close.
bool DevtoolsSession::Parse(const std::string& text, Message& out) {
  if (const std::string problem = JsonDepth::Problem(text); !problem.empty()) {
    Log::Error("devtools: skipped a message from the browser that holds " + problem);
    return false;
  }
  // With exceptions off, bad JSON gives a discarded value, which fails the object test below.
  nlohmann::json message = nlohmann::json::parse(text, nullptr, false);
  if (!message.is_object()) {
    Log::Error("devtools: skipped a message from the browser that is not a JSON object");
    return false;
  }
  const auto id = message.find("id");
  if (id != message.end()) {
    if (!id->is_number_integer()) {
      Log::Error("devtools: skipped an answer without a usable id");
      return false;
    }
    const auto waiting = waiting_.find(id->get<int64_t>());
    if (waiting == waiting_.end()) {
      Log::Warning("devtools: skipped an answer to no command of ours");
      return false;
    }
    out.done = std::move(waiting->second);
    // Removing the entry means a second answer with the same id is skipped as unknown.
    waiting_.erase(waiting);
    out.answer.answered = true;
    const auto error = message.find("error");
    if (error != message.end()) {
      const auto reason = error->find("message");  // end() unless the error is an object
      out.answer.error = reason != error->end() && reason->is_string() && !reason->get_ref<const std::string&>().empty()
                             ? reason->get<std::string>()
                             : std::string("the browser refused the command");
      return true;
    }
    const auto result = message.find("result");
    // A missing result becomes an empty object, so callbacks can look up keys in it.
    out.answer.result = result != message.end() ? std::move(*result) : nlohmann::json::object();
    return true;
  }
  const auto method = message.find("method");
  if (method == message.end() || !method->is_string()) {
    Log::Error("devtools: skipped a message from the browser that is neither an answer nor an event");
    return false;
  }
  out.method = method->get<std::string>();
  const auto params = message.find("params");
  out.params = params != message.end() && params->is_object() ? std::move(*params) : nlohmann::json::object();
  const auto session = message.find("sessionId");
  // Stays empty for the browser's own events.
  if (session != message.end() && session->is_string()) out.sessionId = session->get<std::string>();
  return true;
}

}  // namespace qm
