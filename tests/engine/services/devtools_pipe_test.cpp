#include "engine/services/devtools_pipe.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/devtools_session.h"

namespace qm {
namespace {

using namespace std::string_literals;

// Our end wrapped by the class under test, the browser's end left to the test.
struct SocketPair {
  SocketPair() { EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0); }
  ~SocketPair() {
    if (fds[1] >= 0) close(fds[1]);
  }
  int TakeOurs() {
    const int fd = fds[0];
    fds[0] = -1;
    return fd;
  }
  void Write(const std::string& bytes) const {
    ASSERT_EQ(write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // Everything that can be read now (the peer's end is blocking: wait a little for the first byte).
  std::string ReadSome() const {
    std::string got;
    char buffer[65536];
    const ssize_t n = recv(fds[1], buffer, sizeof buffer, MSG_DONTWAIT);
    if (n > 0) got.assign(buffer, static_cast<size_t>(n));
    return got;
  }
  void HangUp() {
    close(fds[1]);
    fds[1] = -1;
  }
  int fds[2] = {-1, -1};
};

// Polls until `done` (bounded; no clock is asserted).
template <typename Poll>
bool PollUntil(Poll poll, const std::function<bool()>& done) {
  for (int i = 0; i < 2000 && !done(); ++i) {
    poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

TEST(DevtoolsPipe, SplitsTheStreamAtEveryNulWhateverTheChunks) {
  struct Case {
    const char* name;
    std::vector<std::string> chunks;
    std::vector<std::string> messages;
  };
  const std::vector<Case> cases = {
      {"one per chunk", {"{\"a\":1}\0"s, "{\"b\":2}\0"s}, {"{\"a\":1}", "{\"b\":2}"}},
      {"joined in one chunk", {"{\"a\":1}\0{\"b\":2}\0{\"c\":3}\0"s}, {"{\"a\":1}", "{\"b\":2}", "{\"c\":3}"}},
      {"split inside a message", {"{\"lo", "ng\":", "true}\0"s}, {"{\"long\":true}"}},
      {"split right before the NUL", {"{\"x\":0}", "\0"s}, {"{\"x\":0}"}},
      {"a tail waits for its NUL", {"{\"a\":1}\0{\"par"s, "t\":2}\0"s}, {"{\"a\":1}", "{\"part\":2}"}},
      {"empty message", {"\0{}\0"s}, {"", "{}"}},
      {"UTF-8 split mid-character", {"\"\xC3", "\xA9t\xC3\xA9\"\0"s}, {"\"\xC3\xA9t\xC3\xA9\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SocketPair sockets;
    DevtoolsPipe pipe(sockets.TakeOurs());
    std::vector<std::string> got;
    for (const std::string& chunk : c.chunks) {
      sockets.Write(chunk);
      // Each chunk read on its own, so the framing really sees the split.
      for (int i = 0; i < 200; ++i) {
        for (std::string& m : pipe.Poll()) got.push_back(std::move(m));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (got.size() >= c.messages.size()) break;
      }
    }
    EXPECT_EQ(got, c.messages);
    EXPECT_TRUE(pipe.IsOpen());
  }
}

TEST(DevtoolsPipe, SendsNulEndedMessagesAndFinishesLargeOnesAcrossPolls) {
  SocketPair sockets;
  DevtoolsPipe pipe(sockets.TakeOurs());
  ASSERT_TRUE(pipe.Send("{\"id\":1}"));
  ASSERT_TRUE(pipe.Send("{\"id\":2}"));
  std::string seen;
  ASSERT_TRUE(PollUntil([&] { seen += sockets.ReadSome(); }, [&] { return seen.size() >= 18; }));
  EXPECT_EQ(seen, "{\"id\":1}\0{\"id\":2}\0"s);

  // More than the socket buffer holds: the rest goes out as the peer reads.
  const std::string big(8u << 20, 'x');
  ASSERT_TRUE(pipe.Send(big));
  EXPECT_GT(pipe.Unsent(), 0u);
  seen.clear();
  ASSERT_TRUE(PollUntil(
      [&] {
        pipe.Poll();
        seen += sockets.ReadSome();
      },
      [&] { return seen.size() >= big.size() + 1; }));
  EXPECT_EQ(seen.size(), big.size() + 1);
  EXPECT_EQ(seen.back(), '\0');
  EXPECT_EQ(pipe.Unsent(), 0u);
}

TEST(DevtoolsPipe, RefusesOversizeMessagesBothWays) {
  constexpr size_t kLimit = 64;
  SocketPair sockets;
  DevtoolsPipe pipe(sockets.TakeOurs(), kLimit);

  EXPECT_TRUE(pipe.Send(std::string(kLimit, 'a')));
  EXPECT_FALSE(pipe.Send(std::string(kLimit + 1, 'a')));
  EXPECT_FALSE(pipe.Send("two\0parts"s));  // would end early at the NUL
  EXPECT_TRUE(pipe.IsOpen());

  // One message at the limit passes; the one after it, over the limit and still unended, closes
  // the pipe, and what came before is still handed over.
  sockets.Write(std::string(kLimit, 'b') + "\0"s + std::string(kLimit + 1, 'c'));
  std::vector<std::string> got;
  ASSERT_TRUE(PollUntil(
      [&] {
        for (std::string& m : pipe.Poll()) got.push_back(std::move(m));
      },
      [&] { return !pipe.IsOpen(); }));
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], std::string(kLimit, 'b'));
  EXPECT_NE(pipe.Problem().find("more than 64 bytes"), std::string::npos) << pipe.Problem();
  EXPECT_FALSE(pipe.Send("{}"));
}

TEST(DevtoolsPipe, AHungUpPeerClosesThePipeWithoutKillingUs) {
  SocketPair sockets;
  DevtoolsPipe pipe(sockets.TakeOurs());
  sockets.Write("{\"last\":true}\0"s);
  sockets.HangUp();
  // Writing to a peer that is gone must not raise SIGPIPE (this test would die of it).
  pipe.Send("{\"id\":9}");
  std::vector<std::string> got;
  ASSERT_TRUE(PollUntil(
      [&] {
        for (std::string& m : pipe.Poll()) got.push_back(std::move(m));
      },
      [&] { return !pipe.IsOpen(); }));
  EXPECT_FALSE(pipe.Problem().empty());
  // What the peer said before it left is still handed over.
  EXPECT_EQ(got, std::vector<std::string>{"{\"last\":true}"});
}

// The session's side of the protocol, against a peer scripted by the test.
class DevtoolsSessionTest : public ::testing::Test {
 protected:
  DevtoolsSessionTest() : session_(sockets_.TakeOurs()) {}

  // The commands the peer has received.
  std::vector<nlohmann::json> Commands(size_t count) {
    std::string bytes;
    std::vector<nlohmann::json> commands;
    PollUntil(
        [&] {
          session_.Poll();
          bytes += sockets_.ReadSome();
        },
        [&] {
          size_t nuls = 0;
          for (char c : bytes) nuls += c == '\0' ? 1 : 0;
          return nuls >= count;
        });
    size_t start = 0;
    for (size_t end = bytes.find('\0'); end != std::string::npos; end = bytes.find('\0', start)) {
      commands.push_back(nlohmann::json::parse(bytes.substr(start, end - start)));
      start = end + 1;
    }
    return commands;
  }
  std::vector<DevtoolsSession::Message> Receive(size_t count) {
    std::vector<DevtoolsSession::Message> got;
    PollUntil(
        [&] {
          for (auto& m : session_.Poll()) got.push_back(std::move(m));
        },
        [&] { return got.size() >= count; });
    return got;
  }

  SocketPair sockets_;
  DevtoolsSession session_;
};

TEST_F(DevtoolsSessionTest, MatchesAnswersToCommandsInAnyOrderAndPassesEventsOn) {
  std::vector<std::string> order;
  session_.Send("Page.enable", nlohmann::json::object(), "S1", [&](const DevtoolsSession::Answer& a) {
    EXPECT_TRUE(a.Ok());
    order.push_back("enable");
  });
  session_.Send("Runtime.evaluate", {{"expression", "1"}}, "", [&](const DevtoolsSession::Answer& a) {
    EXPECT_TRUE(a.answered);
    EXPECT_EQ(a.error, "no such thing");
    order.push_back("evaluate");
  });
  const std::vector<nlohmann::json> commands = Commands(2);
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0]["method"], "Page.enable");
  EXPECT_EQ(commands[0]["sessionId"], "S1");
  EXPECT_FALSE(commands[1].contains("sessionId"));
  const int64_t first = commands[0]["id"];
  const int64_t second = commands[1]["id"];
  EXPECT_NE(first, second);

  // The second answer first, an event, junk, an answer to nothing, then the first answer.
  sockets_.Write(nlohmann::json({{"id", second}, {"error", {{"code", -32000}, {"message", "no such thing"}}}}).dump() +
                 "\0"s);
  sockets_.Write(R"({"method":"Page.loadEventFired","params":{"timestamp":1},"sessionId":"S1"})"s + "\0"s);
  sockets_.Write("not json\0[1,2]\0{\"id\":999,\"result\":{}}\0"s);
  sockets_.Write(nlohmann::json({{"id", first}, {"result", nlohmann::json::object()}}).dump() + "\0"s);

  std::vector<DevtoolsSession::Message> got = Receive(3);
  ASSERT_EQ(got.size(), 3u);
  ASSERT_TRUE(got[0].done);
  got[0].done(got[0].answer);
  EXPECT_FALSE(got[1].done);
  EXPECT_EQ(got[1].method, "Page.loadEventFired");
  EXPECT_EQ(got[1].sessionId, "S1");
  EXPECT_EQ(got[1].params["timestamp"], 1);
  ASSERT_TRUE(got[2].done);
  got[2].done(got[2].answer);
  EXPECT_EQ(order, (std::vector<std::string>{"evaluate", "enable"}));
  EXPECT_EQ(session_.Waiting(), 0u);
}

TEST_F(DevtoolsSessionTest, EveryCommandStillWaitingFailsOnceWhenTheSessionCloses) {
  int failed = 0;
  for (int i = 0; i < 3; ++i)
    session_.Send("Page.navigate", {{"url", "http://127.0.0.1/"}}, "S1", [&](const DevtoolsSession::Answer& a) {
      EXPECT_FALSE(a.answered);
      ++failed;
    });
  ASSERT_EQ(Commands(3).size(), 3u);
  sockets_.HangUp();
  PollUntil([&] { session_.Poll(); }, [&] { return !session_.IsOpen(); });
  ASSERT_FALSE(session_.IsOpen());
  for (DevtoolsSession::Message& m : session_.Close("test over")) m.done(m.answer);
  EXPECT_EQ(failed, 3);
  // A command after the end fails at the next poll instead of waiting for ever.
  session_.Send("Page.reload", nlohmann::json::object(), "S1", [&](const DevtoolsSession::Answer& a) {
    EXPECT_FALSE(a.answered);
    ++failed;
  });
  for (DevtoolsSession::Message& m : session_.Poll()) m.done(m.answer);
  EXPECT_EQ(failed, 4);
}

}  // namespace
}  // namespace qm
