/*
 * Checks the payment center client at three levels. The signing tests fix the clock, the user id
 * and the keys, then compare the generated fields, query and JSON without sending anything. The
 * response tests feed reply text straight to ToObject. The PayCenterTest cases hand requests to
 * PayCenterHttpManager and step a NetWorld until a Replies object has received the text, which
 * ToObject then parses; a sandbox server process answers them, or fails on demand through Fault.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "net/game/net_world.h"
#include "net/game/server_clock.h"
#include "net/game/test_hub.h"
#include "net/paycenter/get_merchant_request.h"
#include "net/paycenter/get_merchant_response.h"
#include "net/paycenter/launch_credit_card_request.h"
#include "net/paycenter/launch_credit_card_response.h"
#include "net/paycenter/launch_paypal_request.h"
#include "net/paycenter/launch_paypal_response.h"
#include "net/paycenter/query_order_request.h"
#include "net/paycenter/query_order_response.h"
#include "net/paycenter/query_order_state.h"
#include "net/util/aes_tool.h"
#include "net/util/helper_funcs.h"
#include "support/http_call_fields.h"
#include "support/sandbox_process.h"

namespace qm {
namespace {

// Part of the signed text as app_user_id, so the fixed signature below holds only for this id.
constexpr int32_t kUserId = 12345;

using test::FieldNames;
using test::FieldValue;

// Installs the user id source for one test and puts an empty one back afterwards, so that no later
// test inherits this id.
struct UserId {
  UserId() {
    HelperFuncs::SetUserIdSource([] { return kUserId; });
  }
  ~UserId() { HelperFuncs::SetUserIdSource({}); }
};

// Everything that goes into a signature is fixed here except the nonce, which each request draws
// for itself; tests that compare exact text overwrite it before signing.
struct PayCenterSigningTest : ::testing::Test {
  PayCenterSigningTest() {
    hub.appKey = "app_x";
    hub.appSecret = "s3cret";
  }
  UserId user;
  test::TestHub hub;
  test::ServerClock clock{1700000000};
};

TEST_F(PayCenterSigningTest, SignsBase64KeysAndValuesInKeyOrderThenTheSecret) {
  // A null callback will do, because the request is never sent.
  LaunchPaypalRequest request(nullptr);
  *request.Params.Find("nonce") = "abcdefghij012345";
  request.AddParam("a", "1");
  request.AddParam("b", 2);
  HttpCall call;
  request.SetRequestFields(call);
  // Base64 of a,1 app_key,app_x app_user_id,12345 b,2 nonce,... timestamp,..., each item ending
  // in "&", then "s3cret".
  EXPECT_EQ(request.signature, "372a662891b96b167902cd74494ecb20");
  // Sorting applies only to the signed text. The fields keep the order in which they were added,
  // with the timestamp put in at signing and the signature last.
  EXPECT_EQ(FieldNames(call),
            (std::vector<std::string>{"nonce", "app_key", "app_user_id", "a", "b", "timestamp", "signature"}));
  EXPECT_EQ(FieldValue(call, "app_user_id"), "12345");
  EXPECT_EQ(FieldValue(call, "signature"), request.signature);
}

TEST_F(PayCenterSigningTest, ARetryGetsAFreshTimestampAndSignatureButKeepsItsNonce) {
  LaunchPaypalRequest request(nullptr);
  const std::string nonce = request.Params.Find("nonce")->Text();
  ASSERT_EQ(nonce.size(), 16u);
  // npos means that no character of the nonce lies outside the permitted set.
  EXPECT_EQ(nonce.find_first_not_of(PayCenterRequest::nonceChars), std::string::npos);
  EXPECT_NE(LaunchPaypalRequest(nullptr).Params.Find("nonce")->Text(), nonce);

  HttpCall first;
  request.SetRequestFields(first);
  // Time moves only by this call, so the second signing sees exactly 1700000003.
  clock.Advance(3);
  HttpCall retry;
  request.SetRequestFields(retry);
  EXPECT_EQ(FieldValue(first, "timestamp"), "1700000000");
  EXPECT_EQ(FieldValue(retry, "timestamp"), "1700000003");
  EXPECT_NE(FieldValue(first, "signature"), FieldValue(retry, "signature"));
  EXPECT_EQ(FieldValue(retry, "nonce"), nonce);
  // The four are nonce, app_key, app_user_id and timestamp. Signing again replaces the timestamp
  // instead of adding a second one, and the signature is never kept among the parameters, where it
  // would be signed itself the next time.
  EXPECT_EQ(request.Params.Size(), 4u);
}

TEST_F(PayCenterSigningTest, GetQueryListsTheSortedParametersAfterTheSignature) {
  QueryOrderRequest request("PC&1", nullptr);
  *request.Params.Find("nonce") = "n0nce";
  // Must run before request.signature is read, since building the query also stamps and signs the
  // request. The & inside the order number comes out as %26, so it cannot be taken for a
  // separator.
  const std::string query = request.GenGetParams();
  EXPECT_EQ(query, "signature=" + request.signature +
                       "&app_key=app_x&app_user_id=12345&nonce=n0nce&order_no=PC%261&timestamp=1700000000");
}

TEST_F(PayCenterSigningTest, TypedJsonBody) {
  LaunchPaypalRequest request(nullptr);
  *request.Params.Find("nonce") = "n0nce";
  request.AddParam("amount", 9.99);
  request.AddParam("recurring", false);
  // Numbers and booleans stay bare in the JSON, app_user_id too, whereas the form fields carry
  // them as text.
  const std::string body = request.GenPostJsonData();
  EXPECT_EQ(body, R"({"nonce":"n0nce","app_key":"app_x","app_user_id":12345,"amount":9.99,"recurring":false,)"
                  R"("timestamp":1700000000,"signature":")" +
                      request.signature + "\"}");
}

TEST_F(PayCenterSigningTest, PageScriptsAreDecipheredOrLeftOut) {
  const std::string iv = "0123456789abcdef";
  // The secret "s3cret" has 6 bytes; 26 more make the 32 of an AES-256 key. The hub gets the same
  // longer secret below, because HelperToJavaScript takes its key from there.
  const auto cipher = AESTool(hub.appSecret + std::string(26, 's'), iv, CipherMode::CBC, PaddingMode::PKCS7)
                          .Encrypt("function all(){return true;}");
  ASSERT_TRUE(cipher);
  hub.appSecret += std::string(26, 's');  // 32 bytes
  LaunchCreditCardResponse::Data data;
  // The expected form is the IV, one # and the Base64 ciphertext. Base64 has no # of its own, so
  // counting the marks is enough to tell the form. The last two entries lack an address or a
  // script and are left out as well.
  data.helpers = {
      {"/pay/page/PC1", iv + "#" + *cipher},
      {"/pay/page/PC2", *cipher},                    // no IV: left out
      {"/pay/page/PC3", iv + "#" + *cipher + "#x"},  // two marks: left out
      {"", iv + "#" + *cipher},
      {"/pay/page/PC5", ""},
  };
  const auto scripts = data.HelperToJavaScript();
  // An empty optional means that deciphering failed; a list, even an empty one, means that it did
  // not. Having no helpers at all therefore counts as success.
  ASSERT_TRUE(scripts);
  ASSERT_EQ(scripts->size(), 1u);
  EXPECT_EQ((*scripts)[0].sub_string, "/pay/page/PC1");
  EXPECT_EQ((*scripts)[0].script, "function all(){return true;}");
  const auto none = LaunchCreditCardResponse::Data().HelperToJavaScript();
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());

  // A script of the right form that does not decipher fails the answer.
  for (const std::string& content : {"short#" + *cipher, iv + "#not base64!", iv + "#" + cipher->substr(4)}) {
    // A good entry stands first to show that one broken script fails the whole list. The three
    // contents have an IV of 5 bytes instead of 16, text that is not Base64, and a shortened
    // ciphertext: 28 characters of script pad to 32 bytes, or 44 Base64 characters, and dropping 4
    // leaves 29 bytes, which is not a whole number of AES blocks.
    LaunchCreditCardResponse::Data broken;
    broken.helpers = {{"/pay/page/PC1", iv + "#" + *cipher}, {"/pay/page/PC9", content}};
    EXPECT_FALSE(broken.HelperToJavaScript()) << content;
  }
}

TEST(PayCenterResponse, StatusErrorTextAndUnreadableReplies) {
  const auto none = PayCenterResponse::ToObject<QueryOrderResponse>("{}");
  // A reply without a status reads as -1, which counts as failed just as 0 does.
  EXPECT_EQ(none.Status(), -1);
  EXPECT_TRUE(none.IsFailed());
  EXPECT_EQ(none.ErrorString(), "");
  EXPECT_EQ(none.ErrorStringToUser(), "Charge Failed");

  // FailureText turns a transport message into reply text, so callers parse it with the same
  // ToObject as a real answer. The detail shows in ErrorString, while the player gets only the
  // general wording.
  const auto failed = PayCenterResponse::ToObject<PayCenterResponse>(
      PayCenterResponse::FailureText("Request Successfully, but server error. Status Code: 502-Bad Gateway, Text: x"));
  EXPECT_EQ(failed.Status(), 0);
  EXPECT_EQ(failed.ErrorString(),
            "error_code=0,error_msg=Request Successfully, but server error. Status Code: 502-Bad Gateway, Text: x");
  EXPECT_EQ(failed.ErrorStringToUser(), "Charge Failed");

  // There are two separate statuses: the outer 1 says that the call worked, the inner 3 is the
  // state of the order. Members the client does not know, such as extra and unknown, are skipped.
  const auto paid = PayCenterResponse::ToObject<QueryOrderResponse>(
      R"({"info":"","status":1,"extra":[1],"data":{"status":3,"amount":"9.99","unknown":{}}})");
  EXPECT_FALSE(paid.IsFailed());
  EXPECT_EQ(paid.data.status, static_cast<int32_t>(QueryOrderState::PaySuccess));
  EXPECT_EQ(paid.data.amount, "9.99");

  // Nested 60,000 deep: refused before a tree is built (reading, printing or copying it would
  // overflow the stack).
  const std::string deep = std::string(60000, '[') + std::string(60000, ']');
  // Text that is not JSON, a word where a number belongs, an array at the top, an empty reply and
  // deep nesting under error or data all end in the same kind of failure.
  for (const std::string& text :
       {std::string("<html>"), std::string(R"({"status":"one"})"), std::string("[1]"), std::string(),
        R"({"status":1,"error":{"error_code":)" + deep + "}}", R"({"status":1,"data":{"status":)" + deep + "}}"}) {
    const auto bad = PayCenterResponse::ToObject<LaunchPaypalResponse>(text);
    EXPECT_TRUE(bad.IsFailed()) << text.substr(0, 40);
    // With a start position of 0, rfind can match only at the very beginning, so a result of 0
    // means "starts with".
    EXPECT_EQ(bad.ErrorString().rfind("error_code=0,error_msg=the reply cannot be read: ", 0), 0u)
        << text.substr(0, 40);
  }
  EXPECT_EQ(PayCenterResponse::ToObject<QueryOrderResponse>(deep).ErrorString(),
            "error_code=0,error_msg=the reply cannot be read: JSON nested deeper than 128 levels");

  // Each unreadable reply leaves a warning that names why.
  const struct {
    std::string text;
    const char* reason;
  } unreadable[] = {
      {deep, "nested deeper than 128"},
      {R"({"status":NaN})", "parse error"},
      {R"({"status":1e400})", "number overflow"},
      {R"({"status":1,"data":{"sta)", "parse error"},
      {"<html><body>502</body></html>", "parse error"},
  };
  // 1e400 is well-formed JSON but lies beyond the largest double, about 1.8e308, hence its own
  // reason.
  for (const auto& c : unreadable) {
    // Cleared for each case, so that a warning from the case before is not counted.
    Log::Clear();
    EXPECT_TRUE(PayCenterResponse::ToObject<QueryOrderResponse>(c.text).IsFailed()) << c.text.substr(0, 40);
    int warned = 0;
    for (const std::string& line : Log::Recent())
      warned += line.find("[warn]") != std::string::npos &&
                line.find("payment center: the reply cannot be read") != std::string::npos &&
                line.find(c.reason) != std::string::npos;
    // A line adds 1 only if it holds all three texts, so this also fails when the same warning is
    // logged twice.
    EXPECT_EQ(warned, 1) << c.text.substr(0, 40);
  }
}

// What one request's OnResult was told.
struct Replies {
  std::vector<std::string> texts;
  // The callback keeps a pointer to this object, so the Replies must stay in place until its
  // request has ended.
  PayCenterRequest::ResultCallback Callback() {
    return [this](const std::string& text) { texts.push_back(text); };
  }
};

// Takes the keys from the sandbox so that the server can verify the signatures. Members are
// destroyed in reverse order: the world goes first, while the hub and the sandbox it works with
// still exist.
struct PayCenterTest : ::testing::Test {
  PayCenterTest() {
    hub.root = sandbox.Root();
    hub.appKey = sandbox.AppKey();
    hub.appSecret = sandbox.AppSecret();
  }

  // Builds the request without sending it. The card number decides how the sandbox answers:
  // 4242424242424242 is complete at once, 4000000000003220 leads to a web page. Every call
  // generates an order id of its own.
  std::unique_ptr<LaunchCreditCardRequest> Card(Replies& replies, const std::string& number) {
    auto request = std::make_unique<LaunchCreditCardRequest>(replies.Callback());
    request->SetWaitName("CreditCardUI");
    request->waitParent = world.screen;
    request->AddParam("app_order_id", HelperFuncs::GenerateOrderId(kUserId));
    request->AddParam("amount", 9.99);
    request->AddParam("callback_url", "http://");
    request->AddParam("currency", "USD");
    request->AddParam("country", "US");
    request->AddParam("card_number", number);
    request->AddParam("cvc", "123");
    request->AddParam("year", "2030");
    request->AddParam("month", "12");
    request->AddParam("first_name", "Ada");
    request->AddParam("last_name", "Lovelace");
    request->AddParam("email", "ada@example.com");
    request->AddParam("white_list", "");
    return request;
  }
  std::unique_ptr<LaunchPaypalRequest> Paypal(Replies& replies) {
    auto request = std::make_unique<LaunchPaypalRequest>(replies.Callback());
    request->AddParam("app_order_id", HelperFuncs::GenerateOrderId(kUserId));
    request->AddParam("amount", 4.5);
    request->AddParam("callback_url", "http://");
    request->AddParam("currency", "USD");
    return request;
  }
  // Returns as soon as enough replies are in, so it does not notice extra ones; a test that
  // expects exactly one steps on and checks the size itself.
  bool Wait(const Replies& replies, size_t count = 1) {
    return world.StepUntil([&] { return replies.texts.size() >= count; });
  }
  // The space after the api name keeps it from also matching a longer name that begins the same
  // way.
  static int Sends(const std::string& method, const std::string& api) {
    return test::NetWorld::LogLinesWith(method + " api=" + api + " ");
  }

  UserId user;
  SandboxProcess sandbox;
  test::TestHub hub;
  test::NetWorld world;
};

TEST_F(PayCenterTest, APaidCardLaunchIsConfirmedByTheOrderQuery) {
  Replies launch;
  PayCenterHttpManager::Post(Card(launch, "4242424242424242"));
  // Checked before any frame is stepped: the in-flight mark and the waiting overlay are both set
  // within Post itself.
  EXPECT_TRUE(world.payCenter->IsInFlight("payments/credit_card"));
  EXPECT_TRUE(world.waitting->HasOpenedUI());
  ASSERT_TRUE(Wait(launch));
  EXPECT_FALSE(world.waitting->HasOpenedUI());
  const auto launched = PayCenterResponse::ToObject<LaunchCreditCardResponse>(launch.texts[0]);
  ASSERT_FALSE(launched.IsFailed()) << launch.texts[0];
  EXPECT_EQ(launched.data.step, "complete");

  Replies query;
  // The order number comes from the launch reply, so the query asks about the very order that was
  // just paid.
  PayCenterHttpManager::Get(std::make_unique<QueryOrderRequest>(launched.data.order_no, query.Callback()));
  ASSERT_TRUE(Wait(query));
  const auto order = PayCenterResponse::ToObject<QueryOrderResponse>(query.texts[0]);
  ASSERT_FALSE(order.IsFailed()) << query.texts[0];
  EXPECT_EQ(order.data.status, static_cast<int32_t>(QueryOrderState::PaySuccess));
  // The amount was sent as the number 9.99 and comes back as text.
  EXPECT_EQ(order.data.amount, "9.99");
  EXPECT_EQ(order.data.order_no, launched.data.order_no);
}

TEST_F(PayCenterTest, TheCardPageScriptFromTheServerIsDeciphered) {
  Replies launch;
  PayCenterHttpManager::Post(Card(launch, "4000000000003220"));
  ASSERT_TRUE(Wait(launch));
  const auto launched = PayCenterResponse::ToObject<LaunchCreditCardResponse>(launch.texts[0]);
  ASSERT_FALSE(launched.IsFailed()) << launch.texts[0];
  EXPECT_EQ(launched.data.step, "webview");
  const auto scripts = launched.data.HelperToJavaScript();
  ASSERT_TRUE(scripts);
  ASSERT_EQ(scripts->size(), 1u);
  EXPECT_EQ((*scripts)[0].sub_string, "/pay/page/" + launched.data.order_no);
  // What the payment center enciphers is Base64 of the script; the page decodes it.
  const std::optional<std::string> script = HelperFuncs::Base64StringToString((*scripts)[0].script);
  ASSERT_TRUE(script) << (*scripts)[0].script;
  EXPECT_EQ(script->rfind("function all(){", 0), 0u) << *script;
  // The script carries the first and last name given in Card, which shows that it was made for
  // this order.
  EXPECT_NE(script->find("Ada Lovelace"), std::string::npos);
}

TEST_F(PayCenterTest, AReplayedNonceAndABadSignatureAreRefused) {
  Replies first;
  auto request = std::make_unique<GetMerchantRequest>("default", first.Callback());
  // Read now, because the request is moved away on the next line.
  const std::string nonce = request->Params.Find("nonce")->Text();
  PayCenterHttpManager::Get(std::move(request));
  ASSERT_TRUE(Wait(first));
  EXPECT_FALSE(PayCenterResponse::ToObject<GetMerchantResponse>(first.texts[0]).IsFailed()) << first.texts[0];

  Replies replayed;
  request = std::make_unique<GetMerchantRequest>("default", replayed.Callback());
  *request->Params.Find("nonce") = nonce;
  PayCenterHttpManager::Get(std::move(request));
  ASSERT_TRUE(Wait(replayed));
  const auto refused = PayCenterResponse::ToObject<GetMerchantResponse>(replayed.texts[0]);
  EXPECT_TRUE(refused.IsFailed());
  ASSERT_TRUE(refused.error);
  EXPECT_EQ(refused.error->error_code, 4002);

  // Only the client's secret changes; the sandbox keeps its own, so the signatures no longer agree
  // and the code is 4001.
  hub.appSecret = std::string(32, 'w');
  Replies forged;
  PayCenterHttpManager::Get(std::make_unique<GetMerchantRequest>("default", forged.Callback()));
  ASSERT_TRUE(Wait(forged));
  const auto unsigned_ = PayCenterResponse::ToObject<GetMerchantResponse>(forged.texts[0]);
  ASSERT_TRUE(unsigned_.error);
  EXPECT_EQ(unsigned_.error->error_code, 4001);
  // Neither the wrong secret nor the real one may appear in the log.
  EXPECT_EQ(test::NetWorld::LogLinesWith(std::string(32, 'w')), 0);
  EXPECT_EQ(test::NetWorld::LogLinesWith(sandbox.AppSecret()), 0);
}

TEST_F(PayCenterTest, QueryValuesReachTheServerAsSigned) {
  // Signed as they are, sent escaped: the server finds the signature good and the order unknown.
  Replies replies;
  // The characters are ones a query string treats specially. Sent unescaped, %41 would arrive as A
  // and the & would end the value, and the server would answer 4001 for a bad signature instead of
  // 4004.
  auto request = std::make_unique<QueryOrderRequest>("PC 1+2%41&x#y", replies.Callback());
  request->AddParam("pay_status", 1);
  PayCenterHttpManager::Get(std::move(request));
  ASSERT_TRUE(Wait(replies));
  const auto answer = PayCenterResponse::ToObject<QueryOrderResponse>(replies.texts[0]);
  ASSERT_TRUE(answer.error) << replies.texts[0];
  EXPECT_EQ(answer.error->error_code, 4004) << replies.texts[0];
}

TEST_F(PayCenterTest, TransportFailuresAreRetriedTwoSecondsApartThenEndSilently) {
  // The count equals the number of attempts, so no attempt gets through.
  sandbox.Fault({.fault = "cut", .path = "/api/v1/client/orders/query", .count = 5});
  Replies replies;
  PayCenterHttpManager::Get(std::make_unique<QueryOrderRequest>("PC_none", replies.Callback()));
  const int64_t start = Clock::FrameCount();
  // Waits for the request to leave the in-flight list, since no callback will come to wait for.
  ASSERT_TRUE(world.StepUntil([&] { return !world.payCenter->IsInFlight("client/orders/query"); }));
  // Four waits of 2 s between five attempts.
  EXPECT_GE(Clock::FrameCount() - start, 4 * 120);
  // Half a second more gives a stray callback or a further send the chance to show.
  world.StepFrames(30);
  EXPECT_EQ(Sends("GET", "client/orders/query"), 5);
  EXPECT_TRUE(replies.texts.empty());
  EXPECT_FALSE(world.waitting->HasOpenedUI());
}

TEST_F(PayCenterTest, AFailingStatusGivesTheFailureTextOnce) {
  // The fault is used up by one request: the last Post of this test succeeds without anything
  // being reset.
  sandbox.Fault("500");
  Replies replies;
  PayCenterHttpManager::Post(Paypal(replies));
  ASSERT_TRUE(Wait(replies));
  // As long as the 2 s pause before a transport retry. The server did answer here, so there must
  // be no second send.
  world.StepFrames(120);
  ASSERT_EQ(replies.texts.size(), 1u);
  EXPECT_EQ(Sends("POST", "payments/paypal"), 1);
  const auto failed = PayCenterResponse::ToObject<LaunchPaypalResponse>(replies.texts[0]);
  EXPECT_EQ(failed.Status(), 0);
  EXPECT_EQ(
      failed.ErrorString().rfind("error_code=0,error_msg=Request Successfully, but server error. Status Code: 500-", 0),
      0u)
      << failed.ErrorString();

  sandbox.Fault("notjson");
  Replies html;
  PayCenterHttpManager::Post(Paypal(html));
  ASSERT_TRUE(Wait(html));
  EXPECT_TRUE(PayCenterResponse::ToObject<LaunchPaypalResponse>(html.texts[0]).IsFailed());

  // The api is free again once a request has ended, even in failure.
  Replies ok;
  PayCenterHttpManager::Post(Paypal(ok));
  ASSERT_TRUE(Wait(ok));
  const auto launched = PayCenterResponse::ToObject<LaunchPaypalResponse>(ok.texts[0]);
  ASSERT_FALSE(launched.IsFailed()) << ok.texts[0];
  EXPECT_EQ(launched.data.step, "webview");
  EXPECT_EQ(launched.data.monitor.sub_string.size(), 2u);
}

TEST_F(PayCenterTest, APostOfAnApiInFlightIsDroppedAndAnIncompleteRequestRefused) {
  Replies first;
  Replies second;
  PayCenterHttpManager::Post(Paypal(first));
  // Posted before any frame is stepped, so the first request is certainly still in flight.
  PayCenterHttpManager::Post(Paypal(second));
  ASSERT_TRUE(Wait(first));
  world.StepFrames(30);
  // The dropped request is not told anything, not even a failure.
  EXPECT_TRUE(second.texts.empty());

  Replies incomplete;
  auto request = Paypal(incomplete);
  // A default ParamValue holds no value, which makes the request incomplete.
  request->AddParam("note", ParamValue());
  PayCenterHttpManager::Post(std::move(request));
  // No frame is stepped in between: the refusal reaches the callback within Post, and the api is
  // not left marked as in flight.
  ASSERT_EQ(incomplete.texts.size(), 1u);
  EXPECT_FALSE(world.payCenter->IsInFlight("payments/paypal"));
  const auto refused = PayCenterResponse::ToObject<LaunchPaypalResponse>(incomplete.texts[0]);
  EXPECT_TRUE(refused.IsFailed());
  EXPECT_NE(refused.ErrorString().find("error:Value=null"), std::string::npos);
  // Counts the whole test: of three posts only the first went out.
  EXPECT_EQ(Sends("POST", "payments/paypal"), 1);
}

}  // namespace
}  // namespace qm
