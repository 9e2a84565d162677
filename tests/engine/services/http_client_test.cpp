/*
 * Runs HttpClient against servers on the loopback address and checks what reaches the server and
 * what comes back. The client works only while Poll is called: Send hands over a call, later polls
 * move it along, and the callback runs from a poll, never from Send or Cancel. PollUntil and
 * RunOne play the part of the game loop. Most tests use the routes of EchoRoutes through the
 * fixture's server; the wire tests open a bare socket, to see bytes and connections that an HTTP
 * library would hide.
 */
#include "engine/services/http_client.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/loopback_server.h"
#include "engine/services/stalled_port.h"

namespace qm {
namespace {

// One frame of the game loop, a bounded number of times; no clock is asserted.
bool PollUntil(HttpClient& client, const std::function<bool()>& done) {
  // At a millisecond or more for each round this gives up after no less than 20 seconds, so a lost
  // callback fails the test instead of hanging it.
  for (int frame = 0; frame < 20000 && !done(); ++frame) {
    client.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

// Sends one call and polls until its callback ran; checks it ran exactly once.
HttpReply RunOne(HttpClient& client, HttpCall call) {
  // Stays empty until the callback runs, which tells "no answer yet" from a reply with default
  // values.
  std::optional<HttpReply> reply;
  int calls = 0;
  client.Send(std::move(call), [&](const HttpReply& r) {
    reply = r;
    ++calls;
  });
  EXPECT_TRUE(PollUntil(client, [&] { return reply.has_value(); }));
  // Further polls would bring out a second delivery of the same reply, which the count below then
  // catches.
  for (int i = 0; i < 5; ++i) client.Poll();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(client.InFlight(), 0u);
  // Without a reply the caller gets a default one, so its own checks fail but nothing reads an
  // empty optional.
  return reply.value_or(HttpReply{});
}

HttpCall Get(std::string url) {
  HttpCall call;
  call.url = std::move(url);
  return call;
}

HttpCall Post(std::string url) {
  HttpCall call;
  call.method = HttpMethod::Post;
  call.url = std::move(url);
  return call;
}

// What the server saw of a request, as one line per item.
std::string Seen(const httplib::Request& req) {
  std::string out = req.method + " " + req.path + "\n";
  out += "type=" + req.get_header_value("Content-Type") + "\n";
  // Counted, not just read, so that a second Content-Type beside the first shows up.
  out += "types=" + std::to_string(req.get_header_value_count("Content-Type")) + "\n";
  // libcurl may announce a large upload with an Expect header and wait for the server's go-ahead.
  // The tests want zero of these.
  out += "expect=" + std::to_string(req.get_header_value_count("Expect")) + "\n";
  return out;
}

// Each route either reports the request back as text, so a test can compare it in one string, or
// misbehaves in one particular way. The second parameter is there for /hold, which has to block
// inside the server.
void EchoRoutes(httplib::Server& server, LoopbackServer& loopback) {
  server.Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("hi", "text/plain"); });
  server.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
    std::string out = Seen(req);
    out += "q=" + req.get_param_value("q") + "\n";
    out += "token=" + req.get_header_value("X-Token");
    res.set_content(out, "text/plain");
  });
  server.Post("/raw", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content(Seen(req) + req.body, "application/octet-stream");
  });
  server.Post("/form", [](const httplib::Request& req, httplib::Response& res) {
    std::string out = Seen(req) + "raw=" + req.body + "\n";
    // A fixed list gives the output a fixed order, whatever order the fields came in.
    for (const char* name : {"plain", "tricky", "utf8", "empty"}) {
      out += std::string(name) + "=" + req.get_param_value(name) + "\n";
    }
    res.set_content(out, "text/plain");
  });
  server.Post("/multipart", [](const httplib::Request& req, httplib::Response& res) {
    std::string out = "multipart=" + std::to_string(req.is_multipart_form_data()) + "\n";
    // The parts are kept in a map sorted by name, so the lines come out in that order and not in
    // the order of sending.
    for (const auto& [name, part] : req.files) {
      out += name + "|" + part.filename + "|" + part.content_type + "|" + part.content + "\n";
    }
    res.set_content(out, "text/plain");
  });
  server.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
    const int status = std::stoi(req.matches[1]);
    // Points at a route that works: a client that followed it would report 200 and "hi" instead of
    // 302.
    if (status == 302) {
      res.set_redirect("/hello");
      return;
    }
    res.status = status;
    // A 204 reply has no body by definition.
    if (status != 204) res.set_content("status body", "text/plain");
  });
  server.Get(R"(/bytes/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content(std::string(std::stoul(req.matches[1]), 'x'), "application/octet-stream");
  });
  server.Get("/chunked", [](const httplib::Request&, httplib::Response& res) {
    // Ten pieces of 500 bytes with no Content-Length, so a client learns the size only while it
    // reads. With a limit of 1000 the third piece is the one too many.
    res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
      if (offset >= 5000) {
        sink.done();
      } else {
        sink.write(std::string(500, 'c').data(), 500);
      }
      return true;
    });
  });
  server.Get("/cut", [](const httplib::Request&, httplib::Response& res) {
    // Promises 1000 bytes, sends 7 and closes the connection.
    res.set_content_provider(1000, "text/plain", [](size_t offset, size_t, httplib::DataSink& sink) {
      // Returning false makes the server give up in the middle of the promised body.
      if (offset > 0) return false;
      sink.write("partial", 7);
      return true;
    });
  });
  // Keeps the request unanswered, for tests that need a call still open when a limit passes, a
  // cancel comes or the client is destroyed.
  server.Get("/hold", [&loopback](const httplib::Request&, httplib::Response& res) {
    loopback.Hold();
    res.set_content("late", "text/plain");
  });
  // The reply carries the number from the path, so a reply delivered to the wrong call can be told
  // apart.
  server.Get(R"(/number/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content("n" + std::string(req.matches[1]), "text/plain");
  });
}

class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server_.Running()); }
  std::string Url(std::string_view path) const { return server_.Url(path); }

  // Declared first, so every client a test makes closes its connections before the server stops.
  LoopbackServer server_{EchoRoutes};
};

TEST_F(HttpClientTest, GetSendsHeadersAndQueryAndReturnsStatusAndBody) {
  HttpClient client;
  // %26 has to reach the server still escaped; it decodes to "a&b" there. Unescaped, the ampersand
  // would end the parameter after "a".
  HttpCall call = Get(Url("/echo?q=a%26b"));
  call.AddHeader("X-Token", "t0k3n");
  const HttpReply reply = RunOne(client, std::move(call));
  EXPECT_EQ(reply.outcome, HttpOutcome::Finished);
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.statusMessage, "OK");
  EXPECT_TRUE(reply.error.empty());
  EXPECT_EQ(reply.body, "GET /echo\ntype=\ntypes=0\nexpect=0\nq=a&b\ntoken=t0k3n");
}

// The request head as a bare socket reads it: what an HTTP library might tidy away.
std::string WireHead(const std::function<HttpCall(int port)>& make) {
  // The port is left at 0, so the system picks a free one and getsockname writes it into the
  // address, from where it is passed on to the caller's function.
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  auto* raw = reinterpret_cast<sockaddr*>(&address);
  if (bind(listener, raw, length) != 0 || listen(listener, 1) != 0 || getsockname(listener, raw, &length) != 0) {
    close(listener);
    return {};
  }
  std::string head;
  // Accepting and reading need a thread of their own, because RunOne keeps this one busy with
  // polling. Only the thread touches the head until the join, so no lock is needed.
  std::thread peer([listener, &head] {
    pollfd waiting{listener, POLLIN, 0};
    // The wait is bounded, so the join below returns even if the client never connects.
    if (poll(&waiting, 1, 10000) != 1) return;
    const int connection = accept(listener, nullptr, nullptr);
    char buffer[4096];
    // One recv may bring only part of the head, so it reads on until the blank line.
    while (head.find("\r\n\r\n") == std::string::npos) {
      const ssize_t got = recv(connection, buffer, sizeof(buffer), 0);
      if (got <= 0) break;
      head.append(buffer, static_cast<size_t>(got));
    }
    // Cuts the blank line and what follows. If it never came, find gives npos and min keeps the
    // size as it is. The last header loses its line end this way too.
    head.resize(std::min(head.size(), head.find("\r\n\r\n")));
    const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    // The flag turns a write to a closed connection into an error; otherwise SIGPIPE would end the
    // test program.
    send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
    close(connection);
  });
  HttpClient client;
  RunOne(client, make(ntohs(address.sin_port)));
  peer.join();
  close(listener);
  return head;
}

// A server that keeps connections alive and resets one when a second request comes on it:
// were a connection reused, libcurl would send that request again by itself on a new one, and
// the server would see one attempt more than the caller made.
TEST(HttpClientWireTest, EverySendIsOneAttemptOnAConnectionOfItsOwn) {
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  auto* raw = reinterpret_cast<sockaddr*>(&address);
  ASSERT_EQ(bind(listener, raw, length), 0);
  ASSERT_EQ(listen(listener, 4), 0);
  ASSERT_EQ(getsockname(listener, raw, &length), 0);
  // The peer thread counts while this thread reads, and the stop flag goes the other way, hence
  // the atomics.
  std::atomic<int> requests{0};
  std::atomic<int> connections{0};
  std::atomic<bool> stop{false};
  std::thread peer([&] {
    std::vector<pollfd> fds{{listener, POLLIN, 0}};
    std::map<int, int> served;  // requests answered per connection
    while (!stop) {
      // The time limit lets the loop look at the stop flag again when nothing arrives.
      if (poll(fds.data(), fds.size(), 50) <= 0) continue;
      // Goes by index because accepting adds to the vector, which may move its storage. A new
      // entry has no events set, so this pass skips it and the next poll looks at it.
      for (size_t i = 0; i < fds.size(); ++i) {
        if ((fds[i].revents & POLLIN) == 0) continue;
        if (fds[i].fd == listener) {
          fds.push_back({accept(listener, nullptr, nullptr), POLLIN, 0});
          ++connections;
          continue;
        }
        char buffer[4096];
        // Zero means that the client has closed its end, and a negative value an error; the
        // connection is dropped in both cases.
        if (recv(fds[i].fd, buffer, sizeof(buffer), 0) <= 0) {
          served.erase(fds[i].fd);  // its number is free for the next connection
          close(fds[i].fd);
          fds[i].fd = -1;
          continue;
        }
        ++requests;
        // The old count is compared, so 0 marks the first request on this connection, and the
        // count is raised in the same step.
        if (served[fds[i].fd]++ == 0) {
          // No "Connection: close" here, so under HTTP/1.1 the client would be free to reuse the
          // connection.
          const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
          send(fds[i].fd, reply.data(), reply.size(), MSG_NOSIGNAL);
        } else {
          // Lingering for zero seconds makes close send a reset instead of an orderly end.
          const linger reset{1, 0};
          setsockopt(fds[i].fd, SOL_SOCKET, SO_LINGER, &reset, sizeof(reset));
          served.erase(fds[i].fd);
          close(fds[i].fd);
          fds[i].fd = -1;
        }
      }
      // Closed entries are only marked with -1 inside the loop and removed here, so the indexes
      // stay valid during the pass.
      std::erase_if(fds, [](const pollfd& p) { return p.fd < 0; });
    }
    for (const pollfd& p : fds)
      if (p.fd != listener) close(p.fd);
  });
  HttpClient client;
  const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/again";
  const HttpReply first = RunOne(client, Get(url));
  const HttpReply second = RunOne(client, Get(url));
  // Stopped and joined before the counters are compared, so they can no longer change.
  stop = true;
  peer.join();
  close(listener);
  EXPECT_EQ(first.status, 200);
  EXPECT_EQ(second.status, 200);
  EXPECT_EQ(second.body, "ok");
  // This count gives reuse away: the second request would be reset on the first connection and
  // sent again on a new one, making three requests over two connections.
  EXPECT_EQ(requests.load(), 2);
  EXPECT_EQ(connections.load(), 2);
}

// libcurl treats a header given as "Name:" with nothing behind it as a wish to remove it, so an
// empty value needs special care to be sent at all.
TEST(HttpClientWireTest, HeadersGoOutInOrderAndEmptyValuesSurvive) {
  const std::string head = WireHead([](int port) {
    HttpCall call = Get("http://127.0.0.1:" + std::to_string(port) + "/w?sig=1");
    call.AddHeader("AppVer", "1.2.3");
    call.AddHeader("X-Empty", "");
    call.AddHeader("AppPlatform", "Linux");
    return call;
  });
  EXPECT_EQ(head.rfind("GET /w?sig=1 HTTP/1.1\r\n", 0), 0u) << head;
  // One search string across all three headers proves their order and that nothing stands between
  // them. It ends without a line break, since the last header may be at the cut end of the head.
  EXPECT_NE(head.find("\r\nAppVer: 1.2.3\r\nX-Empty:\r\nAppPlatform: Linux"), std::string::npos) << head;
}

TEST_F(HttpClientTest, StatusCodesAndReasonPhrasesArriveAsSent) {
  struct Case {
    int status;
    const char* message;
    bool success;
    const char* body;
  };
  // Any complete reply is Finished, an error status included; whether the status means success is
  // a separate question, and here only the 2xx rows do.
  const Case cases[] = {
      {201, "Created", true, "status body"},
      {204, "No Content", true, ""},
      {302, "Found", false, ""},  // not followed
      {404, "Not Found", false, "status body"},
      {500, "Internal Server Error", false, "status body"},
      {503, "Service Unavailable", false, "status body"},
  };
  HttpClient client;
  for (const Case& c : cases) {
    const HttpReply reply = RunOne(client, Get(Url("/status/" + std::to_string(c.status))));
    EXPECT_EQ(reply.outcome, HttpOutcome::Finished) << c.status;
    EXPECT_EQ(reply.status, c.status);
    EXPECT_EQ(reply.statusMessage, c.message);
    EXPECT_EQ(reply.StatusIsSuccess(), c.success) << c.status;
    EXPECT_EQ(reply.body, c.body) << c.status;
  }
}

TEST_F(HttpClientTest, PostRawBodyArrivesByteExactWithOneContentType) {
  std::string binary;
  // 7 and 256 share no factor, so each run of 256 bytes holds every value once. 1,200,000 bytes is
  // more than 1 MiB (1,048,576), a size at which libcurl may add the Expect header.
  for (int i = 0; i < 1200000; ++i) binary.push_back(static_cast<char>(i * 7 % 256));  // NULs included
  struct Case {
    const char* what;
    std::string body;
    std::string contentType;
    std::string headerType;  // given as a header instead, when not empty
    std::string seenType;
  };
  // Without any type the body goes out as application/octet-stream, not as libcurl's default form
  // type. In the last row both the field and a header give a type; the header is used and must be
  // the only one.
  const Case cases[] = {
      {"json", R"({"a":1})", "application/json", "", "application/json"},
      {"binary over 1 MiB, no type", binary, "", "", "application/octet-stream"},
      {"empty body", "", "text/plain", "", "text/plain"},
      {"header wins", "x", "text/plain", "application/json", "application/json"},
  };
  HttpClient client;
  for (const Case& c : cases) {
    HttpCall call = Post(Url("/raw"));
    call.body = c.body;
    call.contentType = c.contentType;
    if (!c.headerType.empty()) call.AddHeader("Content-Type", c.headerType);
    const HttpReply reply = RunOne(client, std::move(call));
    EXPECT_EQ(reply.status, 200) << c.what;
    EXPECT_EQ(reply.body, "POST /raw\ntype=" + c.seenType + "\ntypes=1\nexpect=0\n" + c.body) << c.what;
  }
}

TEST_F(HttpClientTest, ShortFormFieldsGoUrlEncodedAndDecodeToTheSameValues) {
  HttpClient client;
  HttpCall call = Post(Url("/form"));
  call.AddField("plain", "42");
  // Holds each character that has a meaning in the encoding: "a b&c=d+e%f" travels as
  // a+b%26c%3Dd%2Be%25f and must decode to the same text.
  call.AddField("tricky", "a b&c=d+e%f");
  call.AddField("utf8", "Grüße 你好");
  call.AddField("empty", "");
  const HttpReply reply = RunOne(client, std::move(call));
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.body,
            "POST /form\ntype=application/x-www-form-urlencoded\ntypes=1\nexpect=0\n"
            "raw=plain=42&tricky=a+b%26c%3Dd%2Be%25f&utf8=Gr%C3%BC%C3%9Fe+%E4%BD%A0%E5%A5%BD&empty=\n"
            "plain=42\ntricky=a b&c=d+e%f\nutf8=Grüße 你好\nempty=\n");
}

TEST_F(HttpClientTest, LongValuesAndBytePartsGoMultipart) {
  // More than 256 characters, so the whole form goes multipart, the short field with it.
  const std::string longValue(300, 'L');
  HttpClient client;
  {
    HttpCall call = Post(Url("/multipart"));
    call.AddField("short", "s");
    call.AddField("long", longValue);
    const HttpReply reply = RunOne(client, std::move(call));
    // A plain field arrives with neither file name nor content type, hence the empty places
    // between the bars.
    EXPECT_EQ(reply.body, "multipart=1\nlong|||" + longValue + "\nshort|||s\n");
  }
  {
    HttpCall call = Post(Url("/multipart"));
    call.AddField("signature", "abc");
    // The length is given because the data begins with a NUL, which would otherwise make an empty
    // string.
    call.AddBytes("file", std::string("\x00\xff\x01", 3), "data.bin");
    call.AddBytes("raw", "zz", "", "image/png");
    const HttpReply reply = RunOne(client, std::move(call));
    // A byte part without a type arrives as application/octet-stream, while "raw" keeps the type
    // it was given. The lines are sorted by name.
    EXPECT_EQ(reply.body, "multipart=1\nfile|data.bin|application/octet-stream|" + std::string("\x00\xff\x01", 3) +
                              "\nraw||image/png|zz\nsignature|||abc\n");
  }
}

TEST_F(HttpClientTest, SlowServerEndsWithTimedOut) {
  struct Case {
    double connectLimit;
    double timeLimit;
  };
  // Connected in time: a shorter connect limit is no reason to call it a connection time-out.
  const Case cases[] = {{HttpClient::kDefaultConnectTimeLimit, 0.3}, {0.2, 0.5}};
  for (const Case& c : cases) {
    HttpClient client;
    client.SetConnectTimeLimit(c.connectLimit);
    HttpCall call = Get(Url("/hold"));
    call.timeLimitSeconds = c.timeLimit;
    const HttpReply reply = RunOne(client, std::move(call));
    // Names are compared instead of the values so that a failure prints readable words.
    EXPECT_EQ(HttpOutcomeName(reply.outcome), HttpOutcomeName(HttpOutcome::TimedOut)) << c.connectLimit;
    EXPECT_FALSE(reply.error.empty());
    EXPECT_TRUE(reply.body.empty());
  }
}

TEST(HttpClientConnectTest, SilentPeerTimesOutOnWhicheverLimitIsSmaller) {
  struct Case {
    double connectLimit;
    double timeLimit;
    HttpOutcome outcome;
  };
  // A time limit of 0 means none for the whole call, so only the connect limit can end the first
  // row. In the last row the whole-call limit runs out while still connecting, and the outcome
  // names the limit that ran out.
  const Case cases[] = {
      {0.3, 0, HttpOutcome::ConnectionTimedOut},
      {0.3, 30, HttpOutcome::ConnectionTimedOut},
      {30, 0.3, HttpOutcome::TimedOut},
  };
  StalledPort port;
  ASSERT_GT(port.Port(), 0);
  for (const Case& c : cases) {
    HttpClient client;
    client.SetConnectTimeLimit(c.connectLimit);
    HttpCall call = Get("http://127.0.0.1:" + std::to_string(port.Port()) + "/x");
    call.timeLimitSeconds = c.timeLimit;
    const HttpReply reply = RunOne(client, std::move(call));
    EXPECT_EQ(HttpOutcomeName(reply.outcome), HttpOutcomeName(c.outcome))
        << "connect " << c.connectLimit << " whole " << c.timeLimit;
    // No status line was ever received, so the status stays 0.
    EXPECT_EQ(reply.status, 0);
  }
}

TEST_F(HttpClientTest, BrokenTransportsEndWithError) {
  const std::string refused = "http://127.0.0.1:" + std::to_string(LoopbackServer::UnusedPort()) + "/x";
  struct Case {
    const char* what;
    std::string url;
  };
  // The last two rows show that only web addresses are accepted: a file URL must not read a local
  // file, even one that exists.
  const Case cases[] = {
      {"connection refused", refused},
      {"connection cut mid-body", Url("/cut")},
      {"file URL", "file:///etc/hostname"},
      {"other protocol", "ftp://127.0.0.1:" + std::to_string(server_.Port()) + "/"},
  };
  HttpClient client;
  for (const Case& c : cases) {
    const HttpReply reply = RunOne(client, Get(c.url));
    EXPECT_EQ(reply.outcome, HttpOutcome::Error) << c.what;
    EXPECT_FALSE(reply.error.empty()) << c.what;
    // The cut route has already delivered "partial" when it breaks off; a failed call must not
    // pass on such a piece.
    EXPECT_TRUE(reply.body.empty()) << c.what;
  }
}

TEST_F(HttpClientTest, BodyOverTheLimitEndsWithError) {
  struct Case {
    const char* path;
    HttpOutcome outcome;
    size_t bodySize;
  };
  // The limit itself is allowed: 1000 bytes pass and 1001 do not. The chunked reply cannot be
  // judged by its header, so it fails while its pieces are being counted.
  const Case cases[] = {
      {"/bytes/1000", HttpOutcome::Finished, 1000},
      {"/bytes/1001", HttpOutcome::Error, 0},
      {"/chunked", HttpOutcome::Error, 0},  // no length given in advance
  };
  HttpClient client;
  client.SetBodyLimit(1000);
  for (const Case& c : cases) {
    const HttpReply reply = RunOne(client, Get(Url(c.path)));
    EXPECT_EQ(reply.outcome, c.outcome) << c.path;
    EXPECT_EQ(reply.body.size(), c.bodySize) << c.path;
    if (c.outcome == HttpOutcome::Error) {
      EXPECT_NE(reply.error.find("limit of 1000 bytes"), std::string::npos) << c.path;
    }
  }
  // The default limit lets an ordinary large reply through.
  HttpClient byDefault;
  EXPECT_EQ(RunOne(byDefault, Get(Url("/bytes/3000000"))).body.size(), 3000000u);
}

TEST_F(HttpClientTest, CallsThatCannotBeSentFailAtTheNextPoll) {
  HttpCall injected = Get(Url("/hello"));
  injected.AddHeader("X-Sig", "abc\r\nX-Evil: 1");
  HttpCall both = Post(Url("/raw"));
  both.body = "x";
  both.AddField("f", "1");
  // One case for each reason: a line break in a header, a body together with a form, a text that
  // is no URL, and an empty URL.
  std::vector<HttpCall> calls = {injected, both, Get("not a url"), Get("")};

  HttpClient client;
  std::vector<HttpReply> replies;
  for (HttpCall& call : calls) {
    client.Send(std::move(call), [&](const HttpReply& reply) { replies.push_back(reply); });
  }
  EXPECT_TRUE(replies.empty());
  // A call that has already failed still counts as in flight until its callback has run.
  EXPECT_EQ(client.InFlight(), calls.size());
  // A single poll is enough, since nothing here has to wait for the network.
  client.Poll();
  ASSERT_EQ(replies.size(), calls.size());
  for (const HttpReply& reply : replies) {
    EXPECT_EQ(reply.outcome, HttpOutcome::Error);
    EXPECT_FALSE(reply.error.empty());
  }
  EXPECT_EQ(client.InFlight(), 0u);
}

TEST_F(HttpClientTest, CancelDeliversAbortedOnceAtTheNextPoll) {
  HttpClient client;
  std::map<std::string, std::vector<HttpOutcome>> seen;
  // Makes a callback that files its outcome under a name. The name is copied into it, because the
  // parameter is gone when the reply comes; the map is shared by reference.
  auto record = [&seen](std::string name) {
    return [&seen, name](const HttpReply& reply) { seen[name].push_back(reply.outcome); };
  };
  const uint64_t held = client.Send(Get(Url("/hold")), record("held"));
  const uint64_t quick = client.Send(Get(Url("/hello")), record("quick"));
  EXPECT_NE(held, quick);
  EXPECT_NE(held, 0u);
  // The second call finishes while the first is still held, so a waiting call does not block
  // others.
  ASSERT_TRUE(PollUntil(client, [&] { return seen.count("quick") > 0; }));
  EXPECT_EQ(client.InFlight(), 1u);

  client.Cancel(held);
  EXPECT_EQ(seen.count("held"), 0u);  // never from inside Cancel
  // A repeated cancel must not queue a second Aborted; neither may cancelling a finished or
  // unknown id have an effect. The single entry for each name below proves it.
  client.Cancel(held);
  client.Cancel(quick);      // already delivered
  client.Cancel(987654321);  // unknown
  for (int i = 0; i < 5; ++i) client.Poll();
  EXPECT_EQ(seen["held"], std::vector<HttpOutcome>{HttpOutcome::Aborted});
  EXPECT_EQ(seen["quick"], std::vector<HttpOutcome>{HttpOutcome::Finished});
  EXPECT_EQ(client.InFlight(), 0u);
}

TEST_F(HttpClientTest, CallbacksMaySendCancelAndPollAgain) {
  HttpClient client;
  std::vector<std::string> order;
  std::optional<HttpOutcome> cancelledOutcome;
  // Starts at a value that cannot be mistaken for the expected 0 if the callback never gets that
  // far.
  size_t inFlightInside = 99;
  // A lambda has no name to call itself by, so it is stored in a std::function and captured by
  // reference. The step is captured by value, because the call that started it has returned before
  // the reply comes.
  std::function<void(int)> chain = [&](int step) {
    client.Send(Get(Url("/number/" + std::to_string(step))), [&, step](const HttpReply& reply) {
      order.push_back(reply.body);
      // If this poll did deliver, callbacks would nest and the order of the numbers could change.
      client.Poll();  // ignored while the client delivers
      if (step < 4) {
        chain(step + 1);
        return;
      }
      // The last link starts one more call and drops it at once.
      inFlightInside = client.InFlight();
      const uint64_t dropped =
          client.Send(Get(Url("/hold")), [&](const HttpReply& r) { cancelledOutcome = r.outcome; });
      // Cancelling from inside a callback follows the same rule as elsewhere: the Aborted outcome
      // comes with a later poll.
      client.Cancel(dropped);
    });
  };
  chain(0);
  ASSERT_TRUE(PollUntil(client, [&] { return cancelledOutcome.has_value(); }));
  EXPECT_EQ(order, (std::vector<std::string>{"n0", "n1", "n2", "n3", "n4"}));
  EXPECT_EQ(inFlightInside, 0u);
  EXPECT_EQ(*cancelledOutcome, HttpOutcome::Aborted);
  EXPECT_EQ(client.InFlight(), 0u);
}

TEST_F(HttpClientTest, ManyConcurrentCallsEachGetTheirOwnReply) {
  constexpr size_t kCalls = 40;
  HttpClient client;
  std::map<uint64_t, std::string> expected;
  std::map<uint64_t, std::string> got;
  for (size_t i = 0; i < kCalls; ++i) {
    // The id is known only after Send returns, but the callback needs it, so both share one number
    // that is filled in afterwards. This works because Send never runs the callback itself.
    auto id = std::make_shared<uint64_t>(0);
    *id = client.Send(Get(Url("/number/" + std::to_string(i))),
                      [&got, id](const HttpReply& reply) { got[*id] = reply.body; });
    expected[*id] = "n" + std::to_string(i);
  }
  EXPECT_EQ(expected.size(), kCalls);  // every id is new
  EXPECT_EQ(client.InFlight(), kCalls);
  ASSERT_TRUE(PollUntil(client, [&] { return got.size() == kCalls; }));
  // Comparing whole maps shows that each id got the body of its own path, for example "n7" for
  // /number/7.
  EXPECT_EQ(got, expected);
  EXPECT_EQ(client.InFlight(), 0u);
}

TEST_F(HttpClientTest, DestroyingTheClientDropsCallsWithoutCallbacks) {
  int callbacks = 0;
  {
    HttpClient client;
    for (int i = 0; i < 3; ++i) client.Send(Get(Url("/hold")), [&callbacks](const HttpReply&) { ++callbacks; });
    client.Send(Get(""), [&callbacks](const HttpReply&) { ++callbacks; });  // fails at the first Poll
    // These rounds let the held requests go out for real, so the client is destroyed with open
    // transfers and not just with queued calls.
    for (int i = 0; i < 20; ++i) {
      client.Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Only the call with the empty URL has been answered; the three held ones are still waiting.
    EXPECT_EQ(callbacks, 1);
    // This one has failed already but was not polled again, so the destructor has to drop a
    // finished result as well as running calls.
    client.Send(Get(""), [&callbacks](const HttpReply&) { ++callbacks; });  // completed, not yet delivered
  }
  EXPECT_EQ(callbacks, 1);
}

// A self-signed certificate made for this test; no trust store on the machine knows it.
class SelfSignedCertificate {
 public:
  // The object can be half made: without a folder, or when the command fails, Made() stays false
  // and the caller must ask before using the files. The key is written without a pass phrase
  // (-nodes), so the server can load it unattended.
  SelfSignedCertificate() {
    char pattern[] = "/tmp/qm-http-tls-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return;
    dir_ = pattern;
    const std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout " +
                                Key() + " -out " + Cert() + " >/dev/null 2>&1";
    made_ = std::system(command.c_str()) == 0;
  }
  ~SelfSignedCertificate() {
    // An empty path means that no folder was created and there is nothing to remove.
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  bool Made() const { return made_; }
  std::string Cert() const { return dir_ + "/cert.pem"; }
  std::string Key() const { return dir_ + "/key.pem"; }

 private:
  std::string dir_;
  bool made_ = false;
};

TEST(HttpClientTlsTest, UnknownPeerCertificateIsRefused) {
  SelfSignedCertificate certificate;
  // A machine without the command skips the test, as this says nothing about the client.
  if (!certificate.Made()) GTEST_SKIP() << "the openssl command is not available";
  // The second argument replaces the plain server with a TLS one that presents the certificate
  // made above.
  LoopbackServer server(
      [](httplib::Server& s, LoopbackServer&) {
        s.Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("hi", "text/plain"); });
      },
      std::make_unique<httplib::SSLServer>(certificate.Cert().c_str(), certificate.Key().c_str()));
  ASSERT_TRUE(server.Running());
  HttpClient client;
  const HttpReply reply = RunOne(client, Get(server.Url("/hello")));
  EXPECT_EQ(reply.outcome, HttpOutcome::Error);
  // Looks for the reason too, so that a failure of another kind, such as a refused connection,
  // does not pass for a rejected certificate.
  EXPECT_NE(reply.error.find("certificate"), std::string::npos) << reply.error;
  EXPECT_TRUE(reply.body.empty());
}

}  // namespace
}  // namespace qm
