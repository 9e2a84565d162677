/*
 * Drives the game API dispatcher through whole requests over loopback, against a sandbox server
 * process or a peer with one canned reply. A test builds a request whose callback writes into an
 * Outcome, hands it to ApiHttpManager::Post, then steps engine frames until a code arrives or the
 * API is released. Nothing completes without those frames, because the HTTP client is polled
 * inside them. Checks then compare the delivered codes, the error texts and the number of sends
 * found in the log. Tests that expect nothing more to happen step extra frames first, so that a
 * late retry or callback would show.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "net/game/messages/charge_create_request.h"
#include "net/game/messages/charge_create_response.h"
#include "net/game/messages/charge_webview_commit_request.h"
#include "net/game/messages/charge_webview_commit_response.h"
#include "net/game/net_world.h"
#include "net/game/reply_peer.h"
#include "net/game/response_parser.h"
#include "net/game/test_hub.h"
#include "net/util/helper_funcs.h"
#include "support/sandbox_process.h"

namespace qm {
namespace {

// What one request's OnResult was told.
struct Outcome {
  // Grows by one entry per delivery, together with errors, so the same index in both describes the
  // same attempt. A retried request can leave several entries.
  std::vector<int32_t> codes;
  std::vector<std::string> errors;
  // Stays empty unless a response of this exact kind was delivered, so tests assert it before
  // reading the data.
  std::optional<ChargeCreateResponse> created;
  std::optional<ChargeWebviewCommitResponse> committed;

  // The callback keeps a pointer to this Outcome. The Outcome must stay in place until its request
  // can no longer report, or the callback would write through a dangling pointer.
  HttpRequest::ResultCallback Callback() {
    return [this](const Response& response) {
      codes.push_back(response.code);
      errors.push_back(response.error);
      if (const auto* r = response.As<ChargeCreateResponse>()) created = *r;
      if (const auto* r = response.As<ChargeWebviewCommitResponse>()) committed = *r;
    };
  }
};

// Points the hub at the sandbox's address and gives it the sandbox's own keys, so requests are
// signed and encrypted with what that server expects. Tests that need a mismatch overwrite a hub
// key before posting.
struct GameServerTest : ::testing::Test {
  GameServerTest() {
    hub.root = sandbox.Root();
    hub.authKey = sandbox.AuthKey();
    hub.encryptKey = sandbox.EncryptKey();
  }

  // The empty first argument leaves the path at "charge/create/". The wait name and parent tie the
  // request to the waiting overlay, which is what lets tests watch the overlay open and close.
  std::unique_ptr<ChargeCreateRequest> Create(Outcome& outcome) {
    auto request = std::make_unique<ChargeCreateRequest>("", "paypal", 7, outcome.Callback());
    request->waitName = "DepositInfoUI";
    request->waitParent = world.screen;
    return request;
  }
  std::unique_ptr<ChargeWebviewCommitRequest> Commit(Outcome& outcome, const std::string& order) {
    return std::make_unique<ChargeWebviewCommitRequest>(order, "", "", outcome.Callback());
  }
  // Attempts of an API sent so far (one trace line per send).
  static int Sends(const std::string& api) { return test::NetWorld::LogLinesWith("POST api=" + api + " "); }

  // Declared first because the constructor body reads its address and keys, and because members
  // are destroyed in reverse: the world with its dispatcher goes before the server it talks to.
  SandboxProcess sandbox;
  test::TestHub hub;
  test::NetWorld world;
};

TEST_F(GameServerTest, ChargeCreateOpensAnOrderWhosePaidStateTheCommitReports) {
  Outcome created;
  ApiHttpManager::Post(Create(created));
  // Checked before any frame has run: Post itself marks the API as in flight and opens the
  // overlay.
  EXPECT_TRUE(world.api->IsInFlight("charge/create/"));
  EXPECT_TRUE(world.waitting->HasOpenedUI());
  ASSERT_TRUE(world.StepUntil([&] { return !created.codes.empty(); }));
  EXPECT_FALSE(world.waitting->HasOpenedUI());
  EXPECT_FALSE(world.api->IsInFlight("charge/create/"));
  ASSERT_EQ(created.codes, std::vector<int32_t>{0});
  ASSERT_TRUE(created.created);
  const ChargeCreateResponse::Data& data = created.created->data;
  EXPECT_EQ(data.step, "webview");
  EXPECT_EQ(data.charge_id, 7);
  // With a start position of 0, rfind can match only at the beginning, so a result of 0 means the
  // id starts with "gs_".
  ASSERT_EQ(data.order_id.rfind("gs_", 0), 0u) << data.order_id;
  EXPECT_EQ(data.url, sandbox.Root() + "/pay/page/" + data.order_id);
  EXPECT_EQ(data.monitor.sub_string.size(), 2u);
  EXPECT_FALSE(data.IsInRisk());

  Outcome unpaid;
  ApiHttpManager::Post(Commit(unpaid, data.order_id));
  ASSERT_TRUE(world.StepUntil([&] { return !unpaid.codes.empty(); }));
  ASSERT_TRUE(unpaid.committed);
  EXPECT_EQ(unpaid.committed->data.status, 1);

  // Plays the part of the payer's browser: it posts the payment page directly to the sandbox, past
  // the dispatcher, so that only the server's order state changes between the two commits.
  httplib::Client page("127.0.0.1", sandbox.Port());
  const auto paid = page.Post("/pay/page/" + data.order_id + "/pay", "", "application/x-www-form-urlencoded");
  ASSERT_TRUE(paid);
  EXPECT_EQ(paid->status, 303);

  // The same commit as before, allowed again because the first one has released the API. The
  // status moves from 1 to 3 purely through the payment made in between.
  Outcome settled;
  ApiHttpManager::Post(Commit(settled, data.order_id));
  ASSERT_TRUE(world.StepUntil([&] { return !settled.codes.empty(); }));
  ASSERT_EQ(settled.codes, std::vector<int32_t>{0});
  EXPECT_EQ(settled.committed->data.status, 3);
  EXPECT_EQ(settled.committed->data.order_id, data.order_id);
}

// An API name admits one request at a time. The second request is neither queued nor reported: its
// callback stays silent even after the first has finished. The third shows that the API is free
// again once the first reply is in.
TEST_F(GameServerTest, ASecondPostOfAnApiInFlightIsDropped) {
  Outcome first;
  Outcome second;
  ApiHttpManager::Post(Create(first));
  ApiHttpManager::Post(Create(second));
  ASSERT_TRUE(world.StepUntil([&] { return !first.codes.empty(); }));
  // Gives a wrongly queued second request 30 frames to go out before its absence is checked.
  world.StepFrames(30);
  EXPECT_EQ(first.codes.size(), 1u);
  EXPECT_TRUE(second.codes.empty());
  EXPECT_EQ(Sends("charge/create/"), 1);

  Outcome third;
  ApiHttpManager::Post(Create(third));
  ASSERT_TRUE(world.StepUntil([&] { return !third.codes.empty(); }));
  EXPECT_EQ(third.codes, std::vector<int32_t>{0});
}

// Three cut connections meet three allowed attempts, so the request fails for good. With
// CallOnceWhenError the caller hears -4 once; without it, -4 arrives three times, once per
// attempt.
TEST_F(GameServerTest, TransportFailuresAreRetriedAndReportedOnceOrEveryTime) {
  for (const bool once : {true, false}) {
    SCOPED_TRACE(once ? "CallOnceWhenError" : "every failure");
    // Sends counts lines in the shared log, so without clearing it the second pass would also
    // count the first pass's three sends.
    Log::Clear();
    // The count equals the attempts made in one pass, which leaves no cut over for the next.
    sandbox.Fault({.fault = "cut", .path = "/api/charge/webview/commit", .count = 3});
    Outcome outcome;
    auto request = Commit(outcome, "gs_none");
    request->repeat = 3;
    request->CallOnceWhenError = once;
    ApiHttpManager::Post(std::move(request));
    // Waits for the release instead of the first code, because the API stays in flight across
    // retries and the first -4 may come while attempts remain.
    ASSERT_TRUE(world.StepUntil([&] { return !world.api->IsInFlight("charge/webview/commit"); }));
    world.StepFrames(30);
    EXPECT_EQ(Sends("charge/webview/commit"), 3);
    // Parentheses matter here: they build one or three copies of -4, whereas braces would build a
    // two-element list.
    EXPECT_EQ(outcome.codes, std::vector<int32_t>(once ? 1 : 3, -4));
    ASSERT_FALSE(outcome.errors.empty());
    EXPECT_EQ(outcome.errors.back().rfind("result=Error, error=", 0), 0u) << outcome.errors.back();
  }
}

TEST_F(GameServerTest, DefaultRepeatSendsOnce) {
  // Two cuts are armed although one send is expected, so an unwanted second attempt would fail as
  // well and show up as another code.
  sandbox.Fault({.fault = "cut", .path = "/api/charge/create/", .count = 2});
  Outcome outcome;
  ApiHttpManager::Post(Create(outcome));
  ASSERT_TRUE(world.StepUntil([&] { return !outcome.codes.empty(); }));
  world.StepFrames(60);
  EXPECT_EQ(outcome.codes, std::vector<int32_t>{-4});
  EXPECT_EQ(Sends("charge/create/"), 1);
  EXPECT_FALSE(world.waitting->HasOpenedUI());
}

TEST_F(GameServerTest, ARequestOverItsTimeLimitEndsTimedOut) {
  sandbox.Fault("slow", 4);
  Outcome outcome;
  auto request = Create(outcome);
  // Set below the delay of the slow reply, so the limit ends the request first. Its code, -7, is
  // distinct from the -4 of a cut connection.
  request->timeout = 1;
  ApiHttpManager::Post(std::move(request));
  ASSERT_TRUE(world.StepUntil([&] { return !outcome.codes.empty(); }));
  EXPECT_EQ(outcome.codes, std::vector<int32_t>{-7});
  EXPECT_EQ(outcome.errors[0].rfind("result=TimedOut", 0), 0u) << outcome.errors[0];
}

TEST_F(GameServerTest, AFailingStatusIsReportedAndRetried) {
  sandbox.Fault("500");
  Outcome outcome;
  auto request = Create(outcome);
  request->repeat = 2;
  request->repeatSpace = 0.5f;
  ApiHttpManager::Post(std::move(request));
  // Waits for two deliveries: the failed attempt is reported as 100002, and the retry then
  // succeeds with 0. A callback must therefore accept a failure that is followed by a success.
  ASSERT_TRUE(world.StepUntil([&] { return outcome.codes.size() == 2; }));
  EXPECT_EQ(outcome.codes, (std::vector<int32_t>{100002, 0}));
  // Only the start is compared, since whatever follows "Text: " is the body the server sent.
  EXPECT_EQ(outcome.errors[0].rfind("[charge/create/]: error=Request Successfully, but server error. "
                                    "Status Code: 500-Internal Server Error, Text: ",
                                    0),
            0u)
      << outcome.errors[0];
  EXPECT_TRUE(outcome.created);
}

TEST_F(GameServerTest, PackedRepliesAreUnpacked) {
  Outcome packed;
  auto request = Create(packed);
  // Does two things: it sets zip, so the reply will be unpacked, and adds the gz_compress
  // parameter that asks the server to pack it.
  request->UseGZipCompress();
  ApiHttpManager::Post(std::move(request));
  ASSERT_TRUE(world.StepUntil([&] { return !packed.codes.empty(); }));
  ASSERT_EQ(packed.codes, std::vector<int32_t>{0});
  EXPECT_EQ(packed.created->data.step, "webview");

  // A packing-capable request whose reply came plain is read as it is.
  Outcome plain;
  request = Create(plain);
  // Sets only the client's half. Without the gz_compress parameter the server answers plain, and
  // the client must cope with that.
  request->zip = true;
  ApiHttpManager::Post(std::move(request));
  ASSERT_TRUE(world.StepUntil([&] { return !plain.codes.empty(); }));
  EXPECT_EQ(plain.codes, std::vector<int32_t>{0});

  // A packed reply the request did not ask for does not read.
  sandbox.Fault("zlib");
  Outcome unexpected;
  ApiHttpManager::Post(Create(unexpected));
  ASSERT_TRUE(world.StepUntil([&] { return !unexpected.codes.empty(); }));
  // The packed bytes are taken for JSON text and fail to parse, hence 100000 and not the 100001 of
  // a failed unpacking.
  EXPECT_EQ(unexpected.codes, std::vector<int32_t>{100000});
}

TEST_F(GameServerTest, TheEncryptedEnvelopeIsOpenedByTheServer) {
  hub.encrypt = true;
  Outcome outcome;
  auto request = Create(outcome);
  request->UseEncrypt();
  ApiHttpManager::Post(std::move(request));
  ASSERT_TRUE(world.StepUntil([&] { return !outcome.codes.empty(); }));
  ASSERT_EQ(outcome.codes, std::vector<int32_t>{0}) << outcome.errors[0];
  EXPECT_EQ(outcome.created->data.charge_id, 7);

  // Under a wrong message key the server cannot open it.
  hub.encryptKey = std::string(32, 'x');
  Outcome wrongKey;
  request = Create(wrongKey);
  request->UseEncrypt();
  ApiHttpManager::Post(std::move(request));
  ASSERT_TRUE(world.StepUntil([&] { return !wrongKey.codes.empty(); }));
  // This refusal comes from the server: 32 bytes is a valid AES-256 key length, so the client
  // could still close the envelope and send it.
  EXPECT_EQ(wrongKey.codes, std::vector<int32_t>{20001});

  // A key of no cipher's size cannot close the envelope: refused, and nothing goes out.
  hub.encryptKey = "short";
  // Earlier requests in this test already left send lines in the log, so the check compares
  // against this count instead of zero.
  const int sent = Sends("charge/create/");
  Outcome noCipher;
  request = Create(noCipher);
  request->UseEncrypt();
  ApiHttpManager::Post(std::move(request));
  ASSERT_TRUE(world.StepUntil([&] { return !noCipher.codes.empty(); }));
  // The code is the same -4 as for a lost connection, so only the error text tells that nothing
  // was sent. AES takes keys of 16, 24 or 32 bytes, and "short" has 5.
  EXPECT_EQ(noCipher.codes, std::vector<int32_t>{-4});
  EXPECT_NE(noCipher.errors[0].find("refused before sending: error:the body cannot be encrypted"), std::string::npos)
      << noCipher.errors[0];
  EXPECT_EQ(Sends("charge/create/"), sent);
}

TEST_F(GameServerTest, AWrongSignatureIsRefusedAndDeliveredWithoutRetry) {
  hub.authKey = "not-the-key";
  Outcome outcome;
  auto request = Create(outcome);
  request->repeat = 3;
  // With no pause between attempts, a retry would fall within the 30 frames stepped below, so a
  // single send shows that 1099 ended the request despite repeat being 3.
  request->repeatSpace = 0;
  ApiHttpManager::Post(std::move(request));
  ASSERT_TRUE(world.StepUntil([&] { return !outcome.codes.empty(); }));
  world.StepFrames(30);
  EXPECT_EQ(outcome.codes, std::vector<int32_t>{1099});
  EXPECT_EQ(Sends("charge/create/"), 1);
  EXPECT_EQ(test::NetWorld::LogLinesWith("签名错误：code=1099 api=charge/create/"), 1);
  // The text that gets signed ends with the key itself, so logging that text on a signature error
  // would leak the key. This check guards against it.
  EXPECT_EQ(test::NetWorld::LogLinesWith("not-the-key"), 0);
}

TEST_F(GameServerTest, AParameterWithoutValueIsRefusedBeforeSending) {
  Outcome outcome;
  auto request = Commit(outcome, "gs_1");
  request->AddParam("end_url", ParamValue());
  ApiHttpManager::Post(std::move(request));
  // No frame has been stepped yet: the refusal reaches the callback from inside Post, so callers
  // must be ready for their callback before Post returns.
  EXPECT_EQ(outcome.codes, std::vector<int32_t>{-4});
  EXPECT_NE(outcome.errors[0].find("error:Value=null"), std::string::npos) << outcome.errors[0];
  EXPECT_FALSE(world.api->IsInFlight("charge/webview/commit"));
  world.StepFrames(30);
  EXPECT_EQ(outcome.codes.size(), 1u);
  EXPECT_EQ(Sends("charge/webview/commit"), 0);

  // Shows that the refusal did not leave the API occupied. The 20001 comes from the server for an
  // order it does not know, so this commit was really sent.
  Outcome next;
  ApiHttpManager::Post(Commit(next, "gs_unknown"));
  ASSERT_TRUE(world.StepUntil([&] { return !next.codes.empty(); }));
  EXPECT_EQ(next.codes, std::vector<int32_t>{20001});
}

TEST_F(GameServerTest, RepliesOfIgnoredApisOnlyReleaseTheApi) {
  Outcome outcome;
  auto request = std::make_unique<HttpRequest>(outcome.Callback());
  request->api = "client/report";
  ApiHttpManager::Post(std::move(request));
  EXPECT_TRUE(world.api->IsInFlight("client/report"));
  // The release is the only sign that the reply came. Waiting for a code would run through all of
  // StepUntil's 7200 frames, as none is delivered for this API.
  ASSERT_TRUE(world.StepUntil([&] { return !world.api->IsInFlight("client/report"); }));
  world.StepFrames(10);
  EXPECT_TRUE(outcome.codes.empty());
}

TEST_F(GameServerTest, RequestsThatMayNotBeSentAreLeftAlone) {
  Outcome outcome;
  auto request = Create(outcome);
  // No login token is set in this test, so this flag makes Post turn the request away. Unlike a
  // parameter problem, that gives the caller no callback, only a log line.
  request->doWithNoToken = false;
  ApiHttpManager::Post(std::move(request));
  EXPECT_FALSE(world.api->IsInFlight("charge/create/"));
  world.StepFrames(30);
  EXPECT_TRUE(outcome.codes.empty());
  // Left alone, but not in silence.
  const std::vector<std::string> lines = Log::Recent();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find("charge/create/: not sent, it needs a login token") != std::string::npos;
  }));
}

// Result codes the sandbox never answers, from a peer that answers one fixed reply.
struct CodeTableTest : ::testing::Test {
  CodeTableTest() { hub.root = peer.Root(); }

  // Posts one request and returns everything it reported. The callback points at the local
  // outcome, so the API has to be released before returning; the check after the extra frames
  // records a failure if it is not.
  Outcome Send(const std::string& api, int repeat) {
    Outcome outcome;
    auto request = std::make_unique<HttpRequest>(outcome.Callback());
    request->api = api;
    request->repeat = repeat;
    // Lets an allowed retry follow at once, so that it is counted in peer.Hits() by the time this
    // returns.
    request->repeatSpace = 0;
    peer.ResetHits();
    ApiHttpManager::Post(std::move(request));
    world.StepUntil([&] { return !world.api->IsInFlight(api); });
    world.StepFrames(20);
    EXPECT_FALSE(world.api->IsInFlight(api));
    return outcome;
  }

  // Declared before the world, so the peer outlives the dispatcher that may still be talking to
  // it.
  test::ReplyPeer peer;
  test::TestHub hub;
  test::NetWorld world;
};

TEST_F(CodeTableTest, EachCodeIsDeliveredOrNotAndEndsOrRetriesAsItsRuleSays) {
  struct Case {
    int32_t code;
    bool delivered;
  };
  // The codes marked false end the request silently: the peer is hit once and the caller hears
  // nothing. They sit among delivered neighbours, such as 1126 next to 1128, so treating them as
  // one range would fail.
  const Case cases[] = {{0, true},     {1000, true}, {1099, true},  {1100, true},  {1102, true},
                        {1119, false}, {1126, true}, {1128, false}, {1129, false}, {1130, false},
                        {1140, true},  {1200, true}, {1203, true},  {1204, false}, {20001, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    peer.Answer(R"({"code":)" + std::to_string(c.code) + R"(,"message":"m","data":{"step":"x"}})");
    const Outcome outcome = Send("charge/create/", 2);
    // Every server code ends the request: sent once although a second attempt was allowed.
    EXPECT_EQ(peer.Hits(), 1);
    EXPECT_EQ(outcome.codes, c.delivered ? std::vector<int32_t>{c.code} : std::vector<int32_t>{});
    if (c.delivered) {
      // A non-zero code does not stop the data from being read; the typed response comes with it.
      ASSERT_TRUE(outcome.created);
      EXPECT_EQ(outcome.created->data.step, "x");
    }
  }
}

TEST_F(CodeTableTest, WillStopServerReachesOnlyTheApisThatAskForIt) {
  // An API needs a registered parser, or its reply ends as 100000. The plain Response type is
  // enough here, since only the code matters.
  ResponseParser::Register<Response>("game/start");
  peer.Answer(R"({"code":1128})");
  // The same 1128 is swallowed for "charge/create/" in the table above. This is an EXPECT so that
  // a failure still lets the test reach the erase below.
  EXPECT_EQ(Send("game/start", 2).codes, std::vector<int32_t>{1128});
  // The registry is static and outlives the test, so the entry is taken out again to keep it from
  // later tests.
  ResponseParser::responseParsers().erase("game/start");
}

TEST_F(CodeTableTest, RepliesThatDoNotReadAreClientFailuresAndRetried) {
  struct Case {
    const char* api;
    std::string body;
    int32_t code;
    const char* errorStart;
  };
  // Code 100000 covers replies that were received but not understood, including an API without a
  // parser; 100001 covers an empty body, reported as a failed unpacking. Each is the client's own
  // verdict, so unlike a server code it allows the second attempt.
  const Case cases[] = {
      {"charge/create/", "<html>not json</html>", 100000, "[charge/create/]: error="},
      {"charge/create/", R"({"code":0,"data":{"charge_id":"seven"}})", 100000, "[charge/create/]: error="},
      {"charge/create/", "", 100001, "[charge/create/]: error=解压 http text 失败"},
      {"no/parser", R"({"code":0})", 100000, "[no/parser]: error=未注册解析器"},
      // Nested far too deep in the tag, in a field (whose error text would print it) and as a
      // whole: refused before a tree is built.
      {"charge/create/", R"({"code":0,"tag":{"a":)" + std::string(60000, '[') + std::string(60000, ']') + "}}", 100000,
       "[charge/create/]: error=JSON nested deeper than 128 levels"},
      {"charge/create/", R"({"code":)" + std::string(60000, '[') + std::string(60000, ']') + "}", 100000,
       "[charge/create/]: error=JSON nested deeper than 128 levels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    peer.Answer(c.body);
    const Outcome outcome = Send(c.api, 2);
    EXPECT_EQ(peer.Hits(), 2);
    // Both attempts report, so with repeat at 2 the outcome holds the same code twice.
    ASSERT_EQ(outcome.codes, std::vector<int32_t>(2, c.code));
    EXPECT_EQ(outcome.errors[0].rfind(c.errorStart, 0), 0u) << outcome.errors[0];
  }
}

TEST_F(CodeTableTest, APackedReplyIsUnpackedUpToItsLimit) {
  const std::string reply = R"({"code":0,"data":{"order_id":"gs_5"}})";
  peer.Answer(HelperFuncs::ZipCompress(reply));
  Outcome small;
  {
    auto request = std::make_unique<HttpRequest>(small.Callback());
    request->api = "charge/create/";
    // The peer sends packed bytes whether asked or not, so setting zip without the gz_compress
    // parameter is enough.
    request->zip = true;
    ApiHttpManager::Post(std::move(request));
    ASSERT_TRUE(world.StepUntil([&] { return !small.codes.empty(); }));
  }
  ASSERT_EQ(small.codes, std::vector<int32_t>{0});
  EXPECT_EQ(small.created->data.order_id, "gs_5");

  // A few kilobytes that unpack past the limit are refused, not unpacked.
  peer.Answer(HelperFuncs::ZipCompress(std::string(ApiHttpManager::kMaxUnpackedBytes + 1, 'a')));
  Outcome bomb;
  auto request = std::make_unique<HttpRequest>(bomb.Callback());
  request->api = "charge/create/";
  request->zip = true;
  ApiHttpManager::Post(std::move(request));
  ASSERT_TRUE(world.StepUntil([&] { return !bomb.codes.empty(); }));
  // One byte over the limit is already refused, with the unpacking code and not the parsing one. A
  // single entry appears because repeat was left at its default of one send.
  EXPECT_EQ(bomb.codes, std::vector<int32_t>{100001});
}

}  // namespace
}  // namespace qm
