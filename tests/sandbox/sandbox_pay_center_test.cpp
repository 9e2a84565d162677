/*
 * Exercises the sandbox payment server over HTTP: how it checks signatures, timestamps and nonces,
 * and how it creates and reports PayPal and card orders. A test fills a PayCenterCall with
 * parameters, sends it and reads the JSON envelope out of the HttpReply. Envelope status 1 means
 * accepted, and 0 means refused with an error code. The launch helpers create an order, and
 * QueryOrder or OrderStatus then reads it back, so the launch answer can be checked against what
 * the server reports later.
 */
#include "sandbox_fixture.h"
#include "test_crypto.h"

#include <gtest/gtest.h>

#include <functional>

namespace qm {
namespace {

using SandboxPayCenter = SandboxFixture;

TEST_F(SandboxPayCenter, AnswersRequestSignedOverEveryParameterInKeyOrder) {
  // The signed text spelled out by hand: keys a, app_key, app_user_id, b, nonce, timestamp.
  const std::string nonce = PayCenterCall::NewNonce();
  const std::string timestamp = std::to_string(PayCenterCall::Now());
  std::string text;
  // The list must stay in key order, because the loop joins the pairs just as they are written
  // here.
  for (auto [key, value] : {std::pair<std::string, std::string>{"a", "1"},
                            {"app_key", sandbox.AppKey()},
                            {"app_user_id", "10001"},
                            {"b", "2"},
                            {"nonce", nonce},
                            {"timestamp", timestamp}}) {
    // Key and value are encoded separately and joined with no separator, so a=1 gives "YQ==MQ==&".
    // The "&" after the last pair stays, and the secret follows it.
    text += TestCrypto::Base64(key) + TestCrypto::Base64(value) + "&";
  }
  text += sandbox.AppSecret();
  PayCenterCall call(sandbox, "pay/merchant");
  // "b" goes in before "a" on purpose: the comparison below holds only if the call sorts its keys
  // before signing.
  call.Set("nonce", nonce).Set("timestamp", timestamp).Add("b", "2").Add("a", "1");
  ASSERT_EQ(call.SignedText(), text);

  // Covers both ways of sending, a GET and a form POST. The POST is a second call because a nonce
  // is accepted only once.
  for (const HttpReply& reply : {call.Get(), PayCenterCall(sandbox, "pay/merchant").Add("group", "g1").Post()}) {
    ASSERT_TRUE(reply.delivered);
    EXPECT_EQ(reply.httpStatus, 200);
    EXPECT_EQ(reply.Status(), 1) << reply.body;
    EXPECT_EQ(reply.json["info"], "");
    EXPECT_EQ(reply.Data()["gateway"], "sandbox");
  }
}

// Each row damages one aspect of an otherwise valid request. The refusal still arrives as HTTP
// 200, so a client has to read the envelope to notice it.
TEST_F(SandboxPayCenter, RefusesForgedStaleAndUnknownRequestsWithTheErrorEnvelope) {
  struct Case {
    const char* name;
    std::function<void(PayCenterCall&)> spoil;
    int errorCode;
  };
  // The timestamp rows expect 4003 rather than the signature error 4001, so their signature must
  // still match after Set. With 400 s refused in both directions, the accepted window has to be
  // narrower than that on each side.
  const Case cases[] = {
      {"wrong secret", [](PayCenterCall& c) { c.SignWith("not-the-secret-not-the-secret!!"); }, 4001},
      {"changed after signing", [](PayCenterCall& c) { c.Add("group", "a").Forge("group", "b"); }, 4001},
      {"signed without the secret", [](PayCenterCall& c) { c.SignWith(""); }, 4001},
      {"timestamp 400 s old", [](PayCenterCall& c) { c.Set("timestamp", std::to_string(PayCenterCall::Now() - 400)); },
       4003},
      {"timestamp 400 s ahead",
       [](PayCenterCall& c) { c.Set("timestamp", std::to_string(PayCenterCall::Now() + 400)); }, 4003},
      {"timestamp not a number", [](PayCenterCall& c) { c.Set("timestamp", "soon"); }, 4003},
      {"unknown app key", [](PayCenterCall& c) { c.Set("app_key", "someone-else"); }, 4005},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    PayCenterCall call(sandbox, "pay/merchant");
    test.spoil(call);
    const HttpReply reply = call.Get();
    ASSERT_TRUE(reply.delivered);
    EXPECT_EQ(reply.httpStatus, 200);
    EXPECT_EQ(reply.Status(), 0) << reply.body;
    EXPECT_EQ(reply.ErrorCode(), test.errorCode) << reply.body;
    EXPECT_TRUE(reply.json["error"]["error_msg"].is_string());
    // These refusals carry no "data" at all, unlike a declined card, whose answer still describes
    // its order.
    EXPECT_FALSE(reply.json.contains("data"));
  }
}

TEST_F(SandboxPayCenter, NonceIsGoodOnceAndOnlySignedRequestsUseItUp) {
  PayCenterCall call(sandbox, "client/orders/query");
  // The query needs an order that exists, otherwise the accepted request below would be refused
  // for its order number.
  call.Add("order_no", LaunchPaypal().Data()["order_no"].get<std::string>());
  // A forged copy first: refused, and it must not burn the nonce of the real request.
  PayCenterCall forged = call;
  // The copy keeps the nonce and timestamp of the real call, so only the signing secret differs.
  forged.SignWith("forged-forged-forged-forged-1234");
  EXPECT_EQ(forged.Get().ErrorCode(), 4001);

  EXPECT_EQ(call.Get().Status(), 1);
  // Sending the same object again repeats its nonce, which the accepted request has just used up.
  const HttpReply replay = call.Get();
  EXPECT_EQ(replay.Status(), 0);
  EXPECT_EQ(replay.ErrorCode(), 4002);
  // A retry with a fresh timestamp but the same nonce is a replay too.
  call.Set("timestamp", std::to_string(PayCenterCall::Now() + 1));
  EXPECT_EQ(call.Get().ErrorCode(), 4002);
}

TEST_F(SandboxPayCenter, MissingParametersAndUnknownPathsAreRefused) {
  const HttpReply noAmount = PayCenterCall(sandbox, "payments/paypal")
                                 .Add("app_order_id", "x")
                                 .Add("callback_url", "http://")
                                 .Add("currency", "USD")
                                 .Post();
  EXPECT_EQ(noAmount.ErrorCode(), 4000) << noAmount.body;
  const HttpReply badAmount = PayCenterCall(sandbox, "payments/paypal")
                                  .Add("app_order_id", "x")
                                  .Add("amount", "-1")
                                  .Add("currency", "USD")
                                  .Post();
  EXPECT_EQ(badAmount.ErrorCode(), 4000) << badAmount.body;
  EXPECT_EQ(QueryOrder("PC0000000000000000").ErrorCode(), 4004);

  const HttpReply unknown = PayCenterCall(sandbox, "payments/apple_pay").Post();
  // An unknown path is the case that also shows in the HTTP status, while other refusals keep 200.
  EXPECT_EQ(unknown.httpStatus, 404);
  EXPECT_EQ(unknown.ErrorCode(), 4040);

  httplib::Client client = Client();
  // Sent with a plain HTTP client to get a JSON body through. It has no signature, yet the
  // expected code is not 4001, so the body type has to be judged before the signature.
  const httplib::Result json = client.Post("/api/v1/payments/paypal", "{\"amount\":1}", "application/json");
  ASSERT_TRUE(json);
  EXPECT_EQ(HttpReply::From(json).ErrorCode(), 4150);
}

TEST_F(SandboxPayCenter, PaypalAlwaysGoesThroughThePage) {
  const HttpReply reply = LaunchPaypal();
  ASSERT_EQ(reply.Status(), 1) << reply.body;
  const auto& data = reply.Data();
  const std::string orderNo = data["order_no"];
  EXPECT_EQ(data["step"], "webview");
  EXPECT_EQ(data["app_order_id"], "10001_1");
  EXPECT_EQ(data["url"], sandbox.Root() + "/pay/page/" + orderNo);
  // The array comparison is ordered: the paid marker comes first, then the cancelled one, and both
  // end in this order's number.
  EXPECT_EQ(data["monitor"]["sub_string"],
            nlohmann::json::array({"/pay/paid/" + orderNo, "/pay/cancelled/" + orderNo}));

  const HttpReply query = QueryOrder(orderNo);
  ASSERT_EQ(query.Status(), 1) << query.body;
  EXPECT_EQ(query.Data()["status"], 1);
  EXPECT_EQ(query.Data()["amount"], "4.99");
  EXPECT_EQ(query.Data()["currency"], "USD");
  EXPECT_EQ(query.Data()["app_order_id"], "10001_1");
  // Nothing has been paid yet, so the payment time is present but empty.
  EXPECT_EQ(query.Data()["pay_at"], "");
}

// Every row launches a card payment and checks the answer, then queries the order. The envelope
// status and the order status are separate numbers: 4000000000009995 gives envelope 0 with order
// status 2, while 4000000000000101 gives envelope 1 with order status 0.
TEST_F(SandboxPayCenter, TestCardsChooseTheStep) {
  struct Case {
    const char* number;
    int status;  // envelope status
    const char* step;
    int orderStatus;  // as the query reports it afterwards
    bool page;        // url and end markers given
    size_t helpers;
    size_t fields;
  };
  const Case cases[] = {
      {"4242424242424242", 1, "complete", 3, false, 0, 0},
      {"4000000000003220", 1, "webview", 1, true, 1, 0},
      {"4000000000009995", 0, "", 2, false, 0, 0},
      {"4000000000000077", 1, "browser", 1, true, 0, 0},
      {"4000000000000101", 1, "wait_form", 0, false, 0, 1},
      {"5555555555554444", 0, "", 2, false, 0, 0},  // any other valid card is declined
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.number);
    const HttpReply reply = LaunchCard(test.number);
    ASSERT_EQ(reply.Status(), test.status) << reply.body;
    const auto& data = reply.Data();
    // Asserted for the declined rows too: a decline still creates an order and returns it, which
    // the query at the end of the loop relies on.
    ASSERT_TRUE(data.is_object()) << reply.body;
    EXPECT_EQ(data["step"], test.step);
    EXPECT_EQ(data["status"], test.orderStatus);
    EXPECT_EQ(data["helpers"].size(), test.helpers);
    EXPECT_EQ(data["fields"].size(), test.fields);
    // The url is filled exactly when the step needs a page, and the two end markers come and go
    // with it.
    EXPECT_EQ(data["url"].get<std::string>().empty(), !test.page);
    EXPECT_EQ(data["monitor"]["sub_string"].size(), test.page ? 2u : 0u);
    EXPECT_EQ(reply.body.find(test.number), std::string::npos) << "the answer repeats the card number";
    if (test.status == 0) {
      EXPECT_EQ(reply.ErrorCode(), 4010);
    }
    EXPECT_EQ(OrderStatus(data["order_no"]), test.orderStatus);
  }
}

TEST_F(SandboxPayCenter, InvalidCardNumberIsRefusedWithoutAnOrder) {
  // The first number fails the Luhn check: its digits sum to 79, where the valid ...4242 sums to
  // 80. "4242" sums to 20 and would pass that check, so it has to be refused for its length. The
  // third has sixteen characters but one is not a digit.
  for (const char* number : {"4242424242424241", "4242", "4242x42424242424", ""}) {
    SCOPED_TRACE(number);
    const HttpReply reply = LaunchCard(number);
    EXPECT_EQ(reply.Status(), 0);
    EXPECT_EQ(reply.ErrorCode(), 4000);
    EXPECT_FALSE(reply.json.contains("data"));
  }
}

TEST_F(SandboxPayCenter, MultipartFormIsReadLikeAUrlEncodedOne) {
  // Clients switch to multipart when a value is longer than 256 characters.
  const HttpReply reply = PayCenterCall(sandbox, "payments/paypal")
                              .Add("app_order_id", "10001_" + std::string(300, '9'))
                              .Add("amount", "20.5")
                              .Add("callback_url", "http://")
                              .Add("currency", "USD")
                              .PostMultipart();
  ASSERT_EQ(reply.Status(), 1) << reply.body;
  EXPECT_EQ(reply.Data()["app_order_id"], "10001_" + std::string(300, '9'));
  // The amount comes back with two decimals, so "20.5" is reported as "20.50".
  EXPECT_EQ(QueryOrder(reply.Data()["order_no"]).Data()["amount"], "20.50");
}

TEST_F(SandboxPayCenter, QueryValuesKeepAmpersandsAndPlusSigns) {
  // A GET carries values raw except "&" as %26; "+" is a plus, not a space.
  const HttpReply reply = PayCenterCall(sandbox, "pay/merchant").Add("group", "a&b+c").Get();
  ASSERT_EQ(reply.Status(), 1) << reply.body;
  // A bare "&" would cut the value to "a", and ordinary form decoding would turn it into "a&b c".
  EXPECT_EQ(reply.Data()["group"], "a&b+c");
}

}  // namespace
}  // namespace qm
