/*
 * Exercises the sandbox's game-server API in four request forms: query, form fields, JSON and
 * encrypted envelope. The tests build calls with GameServerCall, spoil one aspect where a refusal
 * is wanted, and judge the reply by its code, where 0 means success. A full purchase runs from
 * charge create through the payment page to the webview commit, tied together by the order id.
 */
#include "sandbox_fixture.h"
#include "test_crypto.h"

#include <gtest/gtest.h>

#include <ctime>
#include <functional>

namespace qm {
namespace {

using Form = GameServerCall::Form;
using SandboxGameServer = SandboxFixture;

// Labels the trace output, so that a failure inside a loop shows which form was being sent.
const char* FormName(Form form) {
  switch (form) {
    case Form::QUERY: return "query";
    case Form::FORM: return "form";
    case Form::JSON: return "json";
    case Form::ENVELOPE: return "envelope";
  }
  return "";
}

TEST_F(SandboxGameServer, ChargeCreateAndWebviewCommitInEveryRequestForm) {
  // Each form goes through a purchase of its own, from a new order to the final commit, so the
  // forms do not share state.
  for (Form form : {Form::FORM, Form::QUERY, Form::JSON, Form::ENVELOPE}) {
    SCOPED_TRACE(FormName(form));
    const HttpReply created =
        GameServerCall(sandbox, "charge/create/").Add("name", "paypal").Add("charge_id", "7").Send(form);
    ASSERT_EQ(created.Code(), 0) << created.body;
    EXPECT_EQ(created.httpStatus, 200);
    EXPECT_FALSE(created.packed);
    const auto& data = created.Data();
    const std::string orderId = data["order_id"];
    EXPECT_EQ(data["step"], "webview");
    EXPECT_EQ(data["charge_id"], 7);
    EXPECT_EQ(data["url"], sandbox.Root() + "/pay/page/" + orderId);
    ASSERT_EQ(data["monitor"]["sub_string"].size(), 2u);
    EXPECT_FALSE(data.contains("risk_charge_end_time"));

    // Commits the same order in the form under test. An empty endUrl leaves the parameter out
    // altogether, as opposed to sending it empty.
    auto commit = [&](const std::string& endUrl) {
      GameServerCall call(sandbox, "charge/webview/commit");
      call.Add("order_id", orderId);
      if (!endUrl.empty()) call.Add("end_url", endUrl);
      return call.Send(form);
    };
    // Closed before paying: the order is still open.
    const HttpReply early = commit("");
    ASSERT_EQ(early.Code(), 0) << early.body;
    EXPECT_EQ(early.Data()["status"], 1);

    httplib::Client client = Client();
    // The client does not follow redirects by default, so the 303 and its Location header can be
    // read here.
    const httplib::Result paid = client.Post("/pay/page/" + orderId + "/pay", httplib::Params{});
    ASSERT_TRUE(paid);
    ASSERT_EQ(paid->status, 303);
    // Location holds a path, so the root is put in front to get the full URL that a webview would
    // have ended at.
    const std::string endUrl = sandbox.Root() + paid->get_header_value("Location");

    const HttpReply committed = commit(endUrl);
    ASSERT_EQ(committed.Code(), 0) << committed.body;
    // The order has moved from 1, open, to 3, paid, and the commit reports what was bought along
    // with the new state.
    EXPECT_EQ(committed.Data()["status"], 3);
    EXPECT_EQ(committed.Data()["order_id"], orderId);
    EXPECT_EQ(committed.Data()["charge_id"], 7);
    EXPECT_EQ(committed.Data()["channel"], "paypal");
    EXPECT_TRUE(committed.Data()["balance"].is_object());
  }
}

TEST_F(SandboxGameServer, ChargeCreateTakesTheMethodFromThePath) {
  // The other tests leave the last path segment empty; here it names the payment method, and the
  // name parameter agrees with it.
  const HttpReply created = GameServerCall(sandbox, "charge/create/credit_card")
                                .Add("name", "credit_card")
                                .Add("charge_id", "3")
                                .Send(Form::FORM);
  ASSERT_EQ(created.Code(), 0) << created.body;
  EXPECT_EQ(created.Data()["charge_id"], 3);
}

TEST_F(SandboxGameServer, RefusesForgedAndStaleRequestsWithTheErrorEnvelope) {
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  struct Case {
    const char* name;
    Form form;
    std::function<void(GameServerCall&)> spoil;
    int code;
  };
  // Two codes are told apart: a wrong signature gives 1099, while a body that cannot be decrypted
  // or a timestamp out of range gives 20001.
  const Case cases[] = {
      {"wrong key, form", Form::FORM, [](GameServerCall& c) { c.SignWith("wrong"); }, 1099},
      {"wrong key, query", Form::QUERY, [](GameServerCall& c) { c.SignWith("wrong"); }, 1099},
      {"wrong key, json", Form::JSON, [](GameServerCall& c) { c.SignWith("wrong"); }, 1099},
      {"wrong key inside the envelope", Form::ENVELOPE,
       [this](GameServerCall& c) { c.SignWith("wrong").SignEnvelopeWith(sandbox.AuthKey()); }, 1099},
      {"wrong envelope signature", Form::ENVELOPE, [](GameServerCall& c) { c.SignEnvelopeWith("wrong"); }, 1099},
      {"wrong message key", Form::ENVELOPE, [](GameServerCall& c) { c.EncryptWith("0123456789abcdef"); }, 20001},
      {"timestamp 400 s old", Form::FORM, [now](GameServerCall& c) { c.Timestamp(now - 400); }, 20001},
      {"timestamp 400 s ahead", Form::JSON, [now](GameServerCall& c) { c.Timestamp(now + 400); }, 20001},
      {"stale envelope", Form::ENVELOPE, [now](GameServerCall& c) { c.Timestamp(now - 400); }, 20001},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    GameServerCall call(sandbox, "charge/create/");
    call.Add("name", "paypal").Add("charge_id", "7");
    // Runs after the parameters are in place and before Send, so the changed key or timestamp
    // applies to the whole request.
    test.spoil(call);
    const HttpReply reply = call.Send(test.form);
    ASSERT_TRUE(reply.delivered);
    // Refusals still travel with HTTP status 200; the failure shows in the code and message of the
    // body.
    EXPECT_EQ(reply.httpStatus, 200);
    EXPECT_EQ(reply.Code(), test.code) << reply.body;
    EXPECT_FALSE(reply.json["message"].get<std::string>().empty());
    EXPECT_FALSE(reply.json.contains("data"));
  }
}

TEST_F(SandboxGameServer, TimestampWithinFiveMinutesIsAccepted) {
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  // With a limit of 300 seconds, 290 leaves 10 seconds for a slow run, while the 400 used in the
  // refusal cases is clearly outside.
  for (int64_t offset : {-290, 290}) {
    const HttpReply reply = GameServerCall(sandbox, "charge/create/")
                                .Add("name", "paypal")
                                .Add("charge_id", "7")
                                .Timestamp(now + offset)
                                .Send(Form::FORM);
    EXPECT_EQ(reply.Code(), 0) << offset << " " << reply.body;
  }
}

TEST_F(SandboxGameServer, GzCompressAsksForAPackedReply) {
  for (Form form : {Form::FORM, Form::ENVELOPE}) {
    SCOPED_TRACE(FormName(form));
    const HttpReply reply = GameServerCall(sandbox, "charge/create/")
                                .Add("name", "paypal")
                                .Add("charge_id", "7")
                                .Add("gz_compress", "1")
                                .Send(form);
    EXPECT_TRUE(reply.packed) << reply.body;
    // The bits of 78 9C start 011110 001001, which are 30 and 9, in Base64 "e" and "J". Searching
    // backwards from position 0 tests the prefix alone.
    EXPECT_EQ(reply.body.rfind("eJ", 0), 0u) << "zlib header 78 9C in Base64";
    EXPECT_EQ(reply.Code(), 0);
    EXPECT_EQ(reply.Data()["step"], "webview");
  }
  // Refusals of a request that asked for packing come packed too.
  const HttpReply refused =
      GameServerCall(sandbox, "charge/create/").Add("gz_compress", "1").SignWith("wrong").Send(Form::FORM);
  // The packing flag is honoured even though the signature that covers it is wrong.
  EXPECT_TRUE(refused.packed);
  EXPECT_EQ(refused.Code(), 1099);
}

TEST_F(SandboxGameServer, QuerySignsPictureValuesEscapedAndLeavesFileOut) {
  // In a GET, "&" in a value whose key holds "picture" is signed as %26, other values raw.
  GameServerCall call(sandbox, "charge/create/");
  call.Add("name", "paypal").Add("charge_id", "7").Add("picture_url", "a&b").Add("title", "c&d").Add("file", "f");
  // "file" would sort between "charge_id" and "name", so finding those two side by side at the
  // start shows that it was left out. The same check covers the escaped picture value.
  EXPECT_EQ(call.SignedText(true).find("charge_id=7&name=paypal&picture_url=a%26b&timestamp="), 0u);
  EXPECT_NE(call.SignedText(true).find("&title=c&d"), std::string::npos);
  const HttpReply reply = call.Send(Form::QUERY);
  // Acceptance shows that the sandbox derives the same signed text as the test does.
  EXPECT_EQ(reply.Code(), 0) << reply.body;
}

TEST_F(SandboxGameServer, CommitOfAnUnknownOrderAndUnknownApisAreRefused) {
  const HttpReply commit =
      GameServerCall(sandbox, "charge/webview/commit").Add("order_id", "gs_0000000000000000").Send(Form::FORM);
  EXPECT_EQ(commit.Code(), 20001) << commit.body;
  // This request lacks charge_id, and is correctly signed, so the missing parameter is what gets
  // it refused.
  const HttpReply missing = GameServerCall(sandbox, "charge/create/").Add("name", "paypal").Send(Form::FORM);
  EXPECT_EQ(missing.Code(), 20001) << missing.body;
  const HttpReply unknown = GameServerCall(sandbox, "charge/mall").Send(Form::FORM);
  // An API that does not exist differs from the other refusals in its HTTP status, yet still
  // carries the usual error code.
  EXPECT_EQ(unknown.httpStatus, 404);
  EXPECT_EQ(unknown.Code(), 20001);
  // Sent with the plain client, since GameServerCall builds well-formed bodies. The path is
  // written out in full, with its "/api/" prefix.
  const httplib::Result notJson = Client().Post("/api/charge/create/", "{oops", "application/json");
  ASSERT_TRUE(notJson);
  EXPECT_EQ(HttpReply::From(notJson).Code(), 20001);
}

TEST(SandboxGameServerNoMessageKey, EncryptedBodyIsRefusedWithoutAKey) {
  SandboxProcess::Keys keys = SandboxProcess::GenerateKeys();
  // Saved before the key is cleared, so that the client can go on encrypting while the sandbox has
  // no key to decrypt with.
  const std::string clientKey = keys.encryptKey;
  keys.encryptKey.clear();
  SandboxProcess sandbox(keys);
  GameServerCall call(sandbox, "charge/create/");
  call.Add("name", "paypal").Add("charge_id", "7").EncryptWith(clientKey);
  EXPECT_EQ(call.Send(Form::ENVELOPE).Code(), 20001);
  // The same call succeeds as plain JSON, which pins the refusal on the encryption and not on the
  // parameters.
  EXPECT_EQ(call.Send(Form::JSON).Code(), 0);
}

}  // namespace
}  // namespace qm
