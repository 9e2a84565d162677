/*
 * Plays purchases through the deposit dialog: first its plain helper functions, then the dialog in
 * a ShopWorld alone, then against a SandboxProcess that answers either on the pay center route or
 * on the game server route. A full purchase runs BuyFromMenu, a press on the PayPal channel, a
 * wait for PageShown, PayOnThePage, and then a wait for a charge event or for the dialog to close.
 * The tests read results from singletons such as DepositInfoUI::Instance and
 * PayWebViewCanvas::Instance, so a world has to exist first. Waits go through StepUntil, and those
 * on the sandbox print its log when they fail.
 */
#include "payment/deposit_info_ui.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include "engine/core/log.h"

#include <httplib.h>

#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

#include "app/replay/state_dump.h"
#include "engine/services/device_info.h"
#include "engine/services/recording_open_url.h"
#include "engine/services/web_view.h"
#include "engine/ui/label.h"
#include "monetize/function_define.h"
#include "monetize/shop_world.h"
#include "net/paycenter/launch_credit_card_request.h"
#include "net/paycenter/launch_credit_card_response.h"
#include "net/paycenter/pay_center_response.h"
#include "payment/credit_card_ui.h"
#include "payment/order_journal.h"
#include "payment/pay_web_view_canvas.h"
#include "screens/support_mail.h"
#include "state/reward_scriptable_object.h"
#include "support/sandbox_process.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

using test::ShopWorld;

// Scene paths of the dialog and of its two channel buttons, in the form Press and Shown take.
const std::string kDeposit = ShopWorld::kDeposit;
const std::string kPaypal = kDeposit + "/No_Main/Info/Channels/paypal";
const std::string kCredit = kDeposit + "/No_Main/Info/Channels/credit_card";

// The charge events as the shop sees them.
struct EventCount {
  // Needs a living FunctionDefine::Instance, so it is declared after the world. Both handlers
  // capture this, so the object must stay where it was built: a copy would not be the one counted
  // into.
  EventCount() {
    FunctionDefine::Instance->chargeSuccessCallBackParams1.Add(this, [this](const Commodity& c) {
      ++succeeded;
      lastId = c.id;
    });
    FunctionDefine::Instance->chargeFailCallBackParams1.Add(this, [this](const Commodity& c) {
      ++failed;
      lastId = c.id;
    });
  }
  ~EventCount() {
    // The instance may already be gone, and its handler lists with it. While it lives, the
    // handlers must be removed, or a later charge would write into a destroyed counter.
    if (!FunctionDefine::Instance) return;
    FunctionDefine::Instance->chargeSuccessCallBackParams1.RemoveOwner(this);
    FunctionDefine::Instance->chargeFailCallBackParams1.RemoveOwner(this);
  }
  int succeeded = 0;
  int failed = 0;
  // Written by both handlers, so it tells the pack of the latest event but not whether that event
  // was a success; read it together with the two counts.
  int32_t lastId = 0;
};

// A file that cannot be opened gives an empty string, not an error, so a CountOf on it is 0.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The search goes on one character after each hit, so overlapping hits count too: "aa" is found
// twice in "aaa".
int CountOf(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The sandbox's log in a file of its own, the world pointed at it.
struct SandboxShop {
  // The flag chooses the route the shop pays by: with true the launch goes to /api/v1/payments/,
  // with false the order comes from the game server and carries a "gs_" id.
  explicit SandboxShop(bool payCenter)
      : sandbox(SandboxProcess::GenerateKeys(), (logDir.path() / "sandbox.log").string()),
        world({}, ShopWorld::AtSandbox(sandbox, payCenter)) {}
  // Reads the file anew on each call, so the result is what the sandbox has logged up to now; keep
  // a copy to compare against a fixed moment.
  std::string Log() const { return ReadFile((logDir.path() / "sandbox.log").string()); }
  bool PageShown() {
    // The order of the tests matters: the canvas must be shown before its Instance is followed,
    // and its web view must exist before the address is asked for.
    return world.Shown("DontDestroyOnLoad/PayWebViewCanvas") && PayWebViewCanvas::Instance->webView &&
           PayWebViewCanvas::Instance->webView->Url().find("/pay/page/") != std::string::npos;
  }
  // Presses the provider page's Pay button inside the web view, once the page has it (the
  // address may show the page a little before its document is there).
  void PayOnThePage() {
    // What the script answers leave behind. While waiting is true no second script is sent, so the
    // button cannot be clicked again before the first answer is known.
    struct Press {
      bool pressed = false;
      bool waiting = false;
    };
    const auto state = std::make_shared<Press>();  // an answer may come after a failed wait
    // A fatal assertion in a helper leaves only the helper, so after a failure here the calling
    // test still goes on to its own next wait.
    ASSERT_TRUE(world.StepUntil([&] {
      if (!state->pressed && !state->waiting && PayWebViewCanvas::Instance && PayWebViewCanvas::Instance->webView) {
        // Set before the call: if the answer came from inside EvaluateJavaScript, setting it
        // afterwards would overwrite the callback's false and no further try would be made.
        state->waiting = true;
        PayWebViewCanvas::Instance->webView->EvaluateJavaScript(
            "(function(){var b=document.getElementById('pay');if(!b)return 'wait';b.click();return 'ok';})()",
            [state](const std::string&, const std::string& result) {
              // An answer of 'wait' clears waiting and leaves pressed false, so the next step
              // sends the script again. Searching for "ok" instead of comparing also accepts an
              // answer that arrives with quotes around it.
              state->waiting = false;
              state->pressed = result.find("ok") != std::string::npos;
            });
      }
      return state->pressed;
    })) << Log();
  }

  // The order of these three members is the order of construction: the sandbox writes its log into
  // the folder, and the world is built from the running sandbox. Destruction runs the other way,
  // so the world goes before the process it talks to.
  TempFolder logDir;
  SandboxProcess sandbox;
  ShopWorld world;
};

TEST(DepositInfoUI, ThePriceShowsThroughTheCashFormatter) {
  // Zeros at the end of the fraction are dropped and a whole amount has no decimal point: 20.5
  // gives "$20.5", not "$20.50".
  const struct {
    double amount;
    const char* text;
  } cases[] = {{5.0, "$5"}, {20.5, "$20.5"}, {9.99, "$9.99"}, {500.0, "$500"}};
  for (const auto& c : cases) EXPECT_EQ(DepositInfoUI::AmountText(c.amount), c.text) << c.amount;
}

TEST(DepositInfoUI, PaypalChargeDataCarriesThePackAndAFreshOrder) {
  Commodity c;
  c.id = 4;
  c.amount = 50;
  const DepositChargeData a = DepositInfoUI::PaypalChargeData(c);
  // Built from the same commodity as the first; it serves to show that the order id is made anew
  // on each call while the pack stays the same.
  const DepositChargeData b = DepositInfoUI::PaypalChargeData(c);
  EXPECT_EQ(a.name, "paypal");
  EXPECT_EQ(a.method, "");
  EXPECT_EQ(a.merchant_id, "");
  EXPECT_EQ(a.amount, 50.0);
  EXPECT_EQ(a.call_back_url, "http://");
  EXPECT_EQ(a.currency, "USD");
  EXPECT_EQ(a.charge_id, 4);
  EXPECT_FALSE(a.app_order_id.empty());
  EXPECT_NE(a.app_order_id, b.app_order_id);
}

TEST(DepositInfoUIScene, ShowsThePriceAndCloses) {
  ShopWorld world;
  world.BuyFromMenu(2);
  ASSERT_TRUE(world.Shown(kDeposit));
  EXPECT_EQ(DepositInfoUI::Instance->text_amount->text(), "$10");
  world.h().Press("MenuPanel/Card/Shop");
  ASSERT_TRUE(world.h().Press(kDeposit + "/No_Main/OnClose"));
  EXPECT_FALSE(world.Shown(kDeposit));
  // Opening the dialog again for another pack must replace the price: a label written just once
  // would still read "$10" here.
  world.BuyFromMenu(6);
  EXPECT_EQ(DepositInfoUI::Instance->text_amount->text(), "$200");
}

TEST(DepositInfoUIScene, TheCardChannelOpensTheCardFormAndSendsNothing) {
  SandboxShop shop(true);
  shop.world.BuyFromMenu(1);
  ASSERT_TRUE(shop.world.h().Press(kCredit));
  EXPECT_FALSE(shop.world.Shown(kDeposit));
  EXPECT_TRUE(shop.world.Shown("DontDestroyOnLoad/CreditCardUI"));
  EXPECT_EQ(CreditCardUI::Instance->commodity.id, 1);
  // Gives a request sent by mistake some frames to go out and be logged before the count is taken.
  shop.world.StepFrames(10);
  EXPECT_EQ(CountOf(shop.Log(), "/api/"), 0);
}

TEST(DepositInfoUIScene, TheSupportMailLinkIsEscapedWhole) {
  RecordingOpenUrl opener;
  ShopWorld world;
  FunctionDefine::Instance->serverEmail = "help@quillomar.test";
  world.BuyFromMenu(1);
  ASSERT_TRUE(world.h().Press(kDeposit + "/No_Main/Contact/Button"));
  ASSERT_EQ(opener.opened().size(), 1u);
  const DeviceInfo& device = DeviceInfo::Shared();
  // The fixed text is spelled out already escaped (%20 for a space, %3A for a colon, %0A for a
  // line break), so an error in PercentEncode can hide only in the device values.
  const std::string expected =
      "mailto:help@quillomar.test?subject=Contact%20us&body=ID%3A" + std::to_string(FunctionDefine::Instance->userId) +
      "%0AVersion%3A" + SupportMail::PercentEncode(device.version()) + "%0AModel%3A" +
      SupportMail::PercentEncode(device.model()) + "%0A" + SupportMail::PercentEncode(device.operatingSystem()) +
      "%0A------------------------------%0APlease%20tell%20us%20how%20can%20we%20help%20you%3A%0A";
  EXPECT_EQ(opener.opened()[0], expected);
  // Nothing of the link can add a field of its own.
  EXPECT_EQ(CountOf(opener.opened()[0], "&"), 1);
  // A raw space or line break from a device name would show here, whatever the expected text says.
  EXPECT_EQ(opener.opened()[0].find_first_of(" \n"), std::string::npos);
}

TEST(DepositInfoUIPayCenter, PaypalOpensThePageAndAPaidOrderGrantsThePack) {
  SandboxShop shop(true);
  EventCount events;
  // The tips are compared with the count before the purchase, so the test does not depend on what
  // the player starts with. Pack 5 adds 200 of them.
  const int before = RewardScriptableObject::instance->tipLightCount();
  shop.world.BuyFromMenu(5);
  ASSERT_TRUE(shop.world.h().Press(kPaypal));
  ASSERT_TRUE(shop.world.StepUntil([&] { return shop.PageShown(); })) << shop.Log();
  const PayWebViewParams& params = PayWebViewCanvas::Instance->uniWebViewParams;
  EXPECT_EQ(params.deposite_type, "paypal");
  EXPECT_EQ(params.charge_id, 5);
  EXPECT_EQ(params.currency, "USD");
  EXPECT_FALSE(params.order_no.empty());
  EXPECT_FALSE(params.sub_string.empty());
  const std::string log = shop.Log();
  // One launch on the pay center route and nothing under /api/charge/ shows that the two routes
  // are not mixed.
  EXPECT_EQ(CountOf(log, "POST /api/v1/payments/paypal"), 1) << log;
  EXPECT_EQ(CountOf(log, "/api/charge/"), 0) << log;
  shop.PayOnThePage();
  // Waits for either event, so a failed charge ends the wait at once and shows up in the counts
  // below instead of as a timeout.
  ASSERT_TRUE(shop.world.StepUntil([&] { return events.succeeded + events.failed > 0; })) << shop.Log();
  EXPECT_EQ(events.succeeded, 1);
  EXPECT_EQ(events.failed, 0);
  EXPECT_EQ(events.lastId, 5);
  EXPECT_EQ(RewardScriptableObject::instance->tipLightCount(), before + 200);
  // The dialog is looked at two frames after the event, so it need not be closed in the very frame
  // that raises it.
  shop.world.StepFrames(2);
  EXPECT_FALSE(shop.world.Shown(kDeposit));
}

TEST(DepositInfoUIPayCenter, PressingPaypalTwiceWhileTheLaunchIsOutSendsOneRequest) {
  SandboxShop shop(true);
  // Holds back the launch's answer, so that the second press comes while the first request is
  // still out.
  shop.sandbox.Fault({.fault = "slow", .seconds = 1, .path = "/api/v1/payments/paypal"});
  shop.world.BuyFromMenu(1);
  ASSERT_TRUE(shop.world.h().Press(kPaypal));
  ASSERT_TRUE(shop.world.h().Press(kPaypal));
  ASSERT_TRUE(shop.world.StepUntil([&] { return shop.PageShown(); })) << shop.Log();
  // A second request might reach the log later than the page, so some more frames pass before
  // counting.
  shop.world.StepFrames(10);
  EXPECT_EQ(CountOf(shop.Log(), "POST /api/v1/payments/paypal"), 1) << shop.Log();
  // The dropped press wrote nothing: the journal holds the one order that went out.
  ASSERT_EQ(OrderJournal::Entries().size(), 1U);
  EXPECT_FALSE(OrderJournal::Entries().front().order.empty());
  int dropped = 0;
  // Adds one for each recent log line with this text. The wording must match the dialog's message
  // exactly, so the two have to be changed together.
  for (const std::string& line : Log::Recent())
    dropped += line.find("a launch is already under way; this press is dropped") != std::string::npos;
  EXPECT_EQ(dropped, 1);
}

// The order query of the "complete" step, on orders the card launch settles at once.
class ConfirmPayC : public ::testing::TestWithParam<std::pair<const char*, bool>> {};

// Takes a card number and whether its order ends up paid. The web page is left out: the order is
// launched directly with a card request, entered in the journal, and then handed to the dialog's
// confirm step.
TEST_P(ConfirmPayC, AnOrderQueryRaisesTheEventOfTheOrdersState) {
  SandboxShop shop(true);
  EventCount events;
  // Sets the dialog's commodity to pack 9; the journal entry below is made from it, and the event
  // must name it.
  shop.world.BuyFromMenu(9);
  std::string orderNo;
  auto launch = std::make_unique<LaunchCreditCardRequest>([&](const std::string& text) {
    // The order number stays empty until the answer is parsed, and the wait after Post uses that
    // as its signal.
    orderNo = PayCenterResponse::ToObject<LaunchCreditCardResponse>(text).data.order_no;
  });
  const std::pair<const char*, const char*> fields[] = {{"app_order_id", "test-order"},
                                                        {"callback_url", "http://"},
                                                        {"currency", "USD"},
                                                        {"country", "US"},
                                                        {"card_number", GetParam().first},
                                                        {"cvc", "123"},
                                                        {"year", "2031"},
                                                        {"month", "12"},
                                                        {"first_name", "Ada"},
                                                        {"last_name", "Lovelace"},
                                                        {"email", "ada@quillomar.test"},
                                                        {"white_list", ""}};
  // Goes in as a number, apart from the table, whose values are sent as strings.
  launch->AddParam("amount", 500.0);
  for (const auto& [key, value] : fields) launch->AddParam(key, std::string(value));
  PayCenterRequest::Post(std::move(launch));
  ASSERT_TRUE(shop.world.StepUntil([&] { return !orderNo.empty(); })) << shop.Log();
  // Open in the journal, as a launch through the screens leaves it: only open orders are granted.
  ASSERT_TRUE(OrderJournal::Open(
      {orderNo, "test-order", OrderJournal::kRoadPayCenter, "paypal", DepositInfoUI::Instance->commodity, 0}));
  DepositInfoUI::Instance->ConfirmCommitPaypalCharge_PayC(orderNo);
  ASSERT_TRUE(shop.world.StepUntil([&] { return events.succeeded + events.failed > 0; })) << shop.Log();
  EXPECT_EQ(events.succeeded, GetParam().second ? 1 : 0);
  EXPECT_EQ(events.failed, GetParam().second ? 0 : 1);
  EXPECT_EQ(events.lastId, 9);
  // A paid order closes the dialog; a failed one leaves it open.
  EXPECT_EQ(shop.world.Shown(kDeposit), !GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Cards, ConfirmPayC,
                         ::testing::Values(std::make_pair("4242424242424242", true),
                                           std::make_pair("4000000000009995", false)));

TEST(DepositInfoUIGameServer, PaypalOpensThePageAndTheCommitGrantsThePack) {
  SandboxShop shop(false);
  EventCount events;
  const int before = RewardScriptableObject::instance->tipUndoCount();
  shop.world.BuyFromMenu(3);
  ASSERT_TRUE(shop.world.h().Press(kPaypal));
  ASSERT_TRUE(shop.world.StepUntil([&] { return shop.PageShown(); })) << shop.Log();
  const PayWebViewParams& params = PayWebViewCanvas::Instance->uniWebViewParams;
  EXPECT_EQ(params.charge_id, 3);
  // With a start position of 0, rfind can match only at the very beginning, so this is a prefix
  // test.
  EXPECT_EQ(params.order_id.rfind("gs_", 0), 0u) << params.order_id;
  // On this route the order is known by order_id and order_no stays empty, while the pay center
  // route fills order_no.
  EXPECT_EQ(params.order_no, "");
  // Asserted before the value is read in the next line, since following an empty optional is
  // undefined.
  ASSERT_TRUE(DepositInfoUI::chargeCreateResponse.has_value());
  EXPECT_EQ(DepositInfoUI::chargeCreateResponse->data.order_id, params.order_id);
  EXPECT_EQ(CountOf(shop.Log(), "/api/v1/"), 0) << shop.Log();
  shop.PayOnThePage();
  ASSERT_TRUE(shop.world.StepUntil([&] { return events.succeeded + events.failed > 0; })) << shop.Log();
  EXPECT_EQ(events.succeeded, 1);
  EXPECT_EQ(RewardScriptableObject::instance->tipUndoCount(), before + 20);
}

TEST(DepositInfoUIGameServer, ARiskHoldOpensNoPageAndRaisesNoEvent) {
  SandboxShop shop(false);
  EventCount events;
  shop.sandbox.Fault("risk", 600);
  shop.world.BuyFromMenu(1);
  // The response is static and may still hold an earlier test's answer, which would end the wait
  // below at once. It must be cleared before the press.
  DepositInfoUI::chargeCreateResponse.reset();
  ASSERT_TRUE(shop.world.h().Press(kPaypal));
  ASSERT_TRUE(shop.world.StepUntil([&] { return DepositInfoUI::chargeCreateResponse.has_value(); })) << shop.Log();
  // The answer is already in; these frames leave time for a page or an event that should not come.
  shop.world.StepFrames(30);
  EXPECT_EQ(DepositInfoUI::chargeCreateResponse->data.step, "risk_control");
  EXPECT_FALSE(shop.world.Shown("DontDestroyOnLoad/PayWebViewCanvas"));
  EXPECT_EQ(events.succeeded + events.failed, 0);
  EXPECT_TRUE(shop.world.Shown(kDeposit));
  // The notice says when to try again, on the player's clock.
  ASSERT_TRUE(shop.world.Shown("DontDestroyOnLoad/PaymentNotice"));
  EXPECT_EQ(PaymentNotice::Instance->shown, PaymentNotice::Kind::RiskHold);
  // The expected time is made with the notice's own LocalTime, so the test holds in whatever time
  // zone it runs.
  const std::string until = PaymentNotice::LocalTime(*DepositInfoUI::chargeCreateResponse->data.risk_charge_end_time);
  EXPECT_NE(PaymentNotice::Instance->message->text().find("try again after " + until), std::string::npos)
      << PaymentNotice::Instance->message->text();
}

// A purchase played as a replay (the program's own actions), ending with the tips in the dump.
TEST(DepositInfoUIReplay, APurchaseEndsWithTheTipsInTheStateDump) {
  SandboxShop shop(true);
  const int before = RewardScriptableObject::instance->tipRemoveCount();
  std::string error;
  // The replay ends with the PayPal press. Its last path is spliced in from kPaypal, so it follows
  // the constant if the scene changes; the page and the payment are then driven by the test
  // itself.
  ASSERT_TRUE(shop.world.h().PlayReplay(R"([{"press": "MenuPanel/Card/Shop"}, {"wait_frames": 10},
      {"press": "MenuPanel/Shop/Card/Content/Pack4"}, {"wait_frames": 10},
      {"press": ")" + kPaypal + R"("}])",
                                        error))
      << error;
  ASSERT_TRUE(shop.world.StepUntil([&] { return shop.PageShown(); })) << shop.Log();
  shop.PayOnThePage();
  // No events are counted here: the closed dialog stands for success, because a failed charge
  // would leave it open and the wait would run out.
  ASSERT_TRUE(shop.world.StepUntil([&] { return !shop.world.Shown(kDeposit); })) << shop.Log();
  const nlohmann::ordered_json dump = StateDump::Build(shop.world.h().engine(), &shop.world.h().session());
  EXPECT_EQ(dump["tips"]["remove"].get<int>(), before + 200) << dump["tips"].dump();
}

}  // namespace
}  // namespace qm
