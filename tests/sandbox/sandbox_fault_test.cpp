/*
 * Checks the faults that a test can arm in the sandbox to spoil its answers. Each test arms faults
 * through the sandbox object, sends ordinary requests from the fixture, and sees which of them are
 * affected. Since an armed fault is used up by matching requests, the order of the requests is
 * part of what is tested.
 */
#include "sandbox_fixture.h"

#include <gtest/gtest.h>

#include <ctime>
#include <stdexcept>

namespace qm {
namespace {

using SandboxFault = SandboxFixture;

TEST_F(SandboxFault, AnswerFaultsHitTheNextRequestOnly) {
  struct Case {
    const char* fault;
    bool carriedOut;  // whether the faulted request still took effect
    std::function<void(const HttpReply&)> check;
  };
  // The first three faults replace the work as well as the answer; "zlib" changes how the answer
  // is packed, and the order is still launched.
  const Case cases[] = {
      {"500", false,
       [](const HttpReply& r) {
         EXPECT_TRUE(r.delivered);
         EXPECT_EQ(r.httpStatus, 500);
       }},
      {"cut", false, [](const HttpReply& r) { EXPECT_FALSE(r.delivered); }},
      {"notjson", false,
       [](const HttpReply& r) {
         EXPECT_EQ(r.httpStatus, 200);
         EXPECT_TRUE(r.json.is_null()) << r.body;
         EXPECT_FALSE(r.body.empty());
       }},
      {"zlib", true,
       [](const HttpReply& r) {
         EXPECT_EQ(r.httpStatus, 200);
         EXPECT_TRUE(r.packed) << r.body;
         EXPECT_EQ(r.Status(), 1);
       }},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.fault);
    // Built anew in each round, so a nonce used up in one case cannot affect the next.
    PayCenterCall launch(sandbox, "payments/paypal");
    launch.Add("app_order_id", "10001_9").Add("amount", "1").Add("currency", "USD");
    sandbox.Fault(test.fault);
    test.check(launch.Post());
    // The same signed request again: a request that was not carried out kept its nonce.
    const HttpReply again = launch.Post();
    EXPECT_FALSE(again.packed);
    // After "500" the repeat is the first to be carried out and gets status 1 with error 0. After
    // "zlib" the nonce is already spent, so the repeat gets status 0 with error 4002.
    EXPECT_EQ(again.Status(), test.carriedOut ? 0 : 1) << again.body;
    EXPECT_EQ(again.ErrorCode(), test.carriedOut ? 4002 : 0);
  }
}

TEST_F(SandboxFault, OversizeBodyIsStillTheAnswer) {
  // 3 << 20 is 3,145,728 bytes. The launch after it must be below 4096 bytes, which shows that the
  // fault was used up.
  sandbox.Fault({.fault = "oversize", .bytes = 3 << 20});
  const HttpReply big = LaunchPaypal();
  EXPECT_GE(big.body.size(), size_t{3} << 20);
  ASSERT_EQ(big.Status(), 1) << big.body.substr(0, 200);
  EXPECT_EQ(big.Data()["step"], "webview");
  EXPECT_LT(LaunchPaypal().body.size(), size_t{4096});
}

TEST_F(SandboxFault, SlowAnswerOutlastsAShortClientTimeout) {
  sandbox.Fault("slow", 2);
  // A 2-second delay fits within the default read timeout of 30 seconds, so the answer arrives
  // late but whole.
  const HttpReply late = LaunchPaypal();
  ASSERT_EQ(late.Status(), 1) << late.body;
  const std::string orderNo = late.Data()["order_no"];
  sandbox.Fault("slow", 4);
  // Here the delay of 4 seconds exceeds the 1-second timeout, so the client sees no answer at all.
  EXPECT_FALSE(
      PayCenterCall(sandbox, "client/orders/query").Add("order_no", orderNo).ReadTimeoutSeconds(1).Get().delivered);
  EXPECT_EQ(OrderStatus(orderNo), 1);
}

TEST_F(SandboxFault, RiskHoldsTheNextGameServerChargeCreate) {
  sandbox.Fault("risk", 120);
  // Other APIs do not take the risk switch.
  EXPECT_EQ(LaunchPaypal().Status(), 1);
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  const HttpReply held = ChargeCreate();
  ASSERT_EQ(held.Code(), 0) << held.body;
  EXPECT_EQ(held.Data()["step"], "risk_control");
  EXPECT_EQ(held.Data()["url"], "");
  const int64_t end = held.Data()["risk_charge_end_time"];
  // The hold of 120 seconds is checked with 10 seconds of slack on either side, since the two
  // clocks are read at different moments.
  EXPECT_GE(end, now + 110);
  EXPECT_LE(end, now + 130);
  EXPECT_EQ(ChargeCreate().Data()["step"], "webview");
}

TEST_F(SandboxFault, PathAndCountChooseWhichRequestsTakeTheFault) {
  // The launch and the charge create do not match the path and leave the count alone. The first
  // two queries use it up, so the third succeeds.
  sandbox.Fault({.fault = "500", .path = "/api/v1/client/orders/query", .count = 2});
  const HttpReply launch = LaunchPaypal();
  ASSERT_EQ(launch.Status(), 1);
  const std::string orderNo = launch.Data()["order_no"];
  EXPECT_EQ(QueryOrder(orderNo).httpStatus, 500);
  EXPECT_EQ(ChargeCreate().Code(), 0);
  EXPECT_EQ(QueryOrder(orderNo).httpStatus, 500);
  EXPECT_EQ(QueryOrder(orderNo).Status(), 1);

  // The page is reachable too, and faults wait their turn in the order they were armed.
  sandbox.Fault({.fault = "notjson", .path = "/pay/"});
  sandbox.Fault({.fault = "500", .path = "/pay/"});
  httplib::Client client = Client();
  const std::string page = "/pay/page/" + orderNo;
  // The first request takes "notjson" and shows no pay button, the second takes "500", and the
  // third gets the real page.
  EXPECT_EQ(client.Get(page)->body.find("id=\"pay\""), std::string::npos);
  EXPECT_EQ(client.Get(page)->status, 500);
  EXPECT_NE(client.Get(page)->body.find("id=\"pay\""), std::string::npos);
}

TEST_F(SandboxFault, ClearDisarmsEveryFault) {
  sandbox.Fault({.fault = "500", .count = 5});
  sandbox.ClearFaults();
  // Without the clearing, this launch would be the first of five to fail.
  EXPECT_EQ(LaunchPaypal().Status(), 1);
}

TEST_F(SandboxFault, BadFaultRequestsAreRefused) {
  const SandboxProcess::FaultSpec bad[] = {
      {.fault = "fire"},
      {.fault = "slow", .seconds = 1e9},
      {.fault = "oversize", .bytes = 1LL << 40},
      {.fault = "500", .path = "api"},
      {.fault = "risk", .path = "/api/"},
      {.fault = "cut", .count = 0},
  };
  for (const auto& spec : bad) {
    SCOPED_TRACE(spec.fault);
    EXPECT_THROW(sandbox.Fault(spec), std::runtime_error);
  }
  // Posted directly, because the Fault helper cannot send a malformed body.
  const httplib::Result notJson = Client().Post("/sandbox/fault", "slow", "text/plain");
  ASSERT_TRUE(notJson);
  EXPECT_EQ(notJson->status, 400);
  // A normal launch shows that none of the refused requests left a fault armed.
  EXPECT_EQ(LaunchPaypal().Status(), 1);
}

}  // namespace
}  // namespace qm
