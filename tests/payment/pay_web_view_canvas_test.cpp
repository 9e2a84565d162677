/*
 * Buys a pack through the shop and follows its payment web page to the end against a sandbox
 * server. The purchase tests wait for the page to open, pay or close it, wait for a charge event,
 * then compare the tips, log lines and order journal with the state before. The last two tests
 * skip the purchase and call the canvas directly. Each test needs a live PaymentWorld before it
 * touches Page(), and its order of steps matters because buyStatus moves forward from 0 as the
 * page ends.
 */
#include "payment/pay_web_view_canvas.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/services/settings.h"
#include "engine/services/web_view.h"
#include "engine/ui/input_field.h"
#include "payment/order_journal.h"
#include "payment/payment_notice.h"
#include "payment/payment_world.h"

namespace qm::test {
namespace {

constexpr const char* kWebviewCard = "4000000000003220";
// Gives an empty text instead of throwing when the form or the field is missing, so it can be
// polled before the page is filled.
constexpr const char* kHolder =
    "(function(){var f=document.getElementById('sandbox-pay-form');"
    "return f&&f.elements['card_holder']?f.elements['card_holder'].value:'';})()";
// click() has no result of its own; the trailing text becomes the script's value and proves that
// the button was found and clicked.
constexpr const char* kPressPay = "document.getElementById('pay').click();'pressed'";

PayWebViewCanvas& Page() { return *PayWebViewCanvas::Instance; }

// A visible canvas is not enough: the finished address shows that a page has loaded, so scripts
// run after this have a document to work on.
bool PageOpen(PaymentWorld& w) {
  return w.Shown(PaymentWorld::kPage) && Page().webView && !Page().currPageFinishedUrl.empty();
}

// Runs a script in the page and waits for its answer.
std::string Evaluate(PaymentWorld& w, const std::string& script) {
  // Both results are shared with the callback because it may still arrive after the wait below has
  // given up and this function has returned. A failed script and a timeout both read as an empty
  // text.
  auto answer = std::make_shared<std::string>();
  auto done = std::make_shared<bool>(false);
  Page().webView->EvaluateJavaScript(script, [answer, done](const std::string& code, const std::string& text) {
    *answer = code == WebView::kResultOk ? text : std::string();
    *done = true;
  });
  w.shop.StepUntil([&] { return *done; }, 20);
  return *answer;
}

// The canvas itself outlives the page, so its fields can still be read here: the web view is
// released and buyStatus rests at 3, past the 1 it holds while a commit is under way.
void ExpectPageGone(PaymentWorld& w) {
  EXPECT_FALSE(w.Shown(PaymentWorld::kPage));
  EXPECT_EQ(Page().webView, nullptr);
  EXPECT_EQ(Page().buyStatus, 3);
}

// A card order is the payment center's whichever road PayPal takes: with either choice of the
// player's settings it is committed there and granted once.
void PayTheCardPage(bool payCenter) {
  PaymentWorld w(payCenter);
  w.PayWith(kWebviewCard);
  ASSERT_TRUE(w.shop.StepUntil([&] { return PageOpen(w); }));
  EXPECT_FALSE(Page().webView->IsDeveloperMode());
  ASSERT_EQ(Page().uniWebViewParams.javascripts.size(), 1u);
  EXPECT_EQ(Page().uniWebViewParams.deposite_type, "credit_card");
  // The script runs a second after the page finished and fills the holder from the launch.
  std::string holder;
  // The condition steps the shop itself, since Evaluate waits for the script's answer. Empty
  // answers mean the form is not filled yet and the poll goes on.
  ASSERT_TRUE(w.shop.StepUntil([&] {
    holder = Evaluate(w, kHolder);
    return !holder.empty();
  }));
  EXPECT_EQ(holder, "Ann Lee");
  // Opening and filling the page must not grant anything; the charge event may come only after the
  // button is pressed.
  EXPECT_TRUE(w.paid.empty());
  ASSERT_EQ(Evaluate(w, kPressPay), "pressed");
  ASSERT_TRUE(w.Settled());
  // Settled returns at the first charge event. The extra time lets a second event arrive, so the
  // count of one below really rules out a double grant.
  w.shop.StepRealSeconds(1.5);
  ASSERT_EQ(w.paid.size(), 1u);
  EXPECT_TRUE(w.failed.empty());
  EXPECT_EQ(w.paid[0].id, PaymentWorld::kPack);
  EXPECT_EQ(PaymentWorld::Tips(), w.tipsBefore + PaymentWorld::PackTips());
  // The card form closed without the deposit screen; the end marker committed once.
  EXPECT_FALSE(w.Shown(PaymentWorld::kCard));
  EXPECT_FALSE(w.Shown(ShopWorld::kDeposit));
  ExpectPageGone(w);
  EXPECT_EQ(w.LogLinesWith("GET /api/v1/client/orders/query"), 1);
  // The full card number must not reach the log, although it was typed into the form and sent with
  // the order.
  EXPECT_EQ(w.LogLinesWith(kWebviewCard), 0);
  // Even with payCenter false the game server gets no commit for a card order; the single query
  // above is the only confirmation.
  EXPECT_EQ(w.LogLinesWith("charge/webview/commit"), 0);
  EXPECT_TRUE(OrderJournal::Entries().empty());
}

TEST(PayWebViewCanvas, TheCardPageIsFilledByTheOrdersScriptAndPaidOnce) {
  PayTheCardPage(true);
  // An ASSERT inside the helper leaves only the helper. Without this check the second pass would
  // start after a broken first one.
  if (HasFatalFailure()) return;
  PayTheCardPage(false);
}

TEST(PayWebViewCanvas, ClosingTheGameServerPageEarlyCommitsAndFailsWithTheDepositScreenOpen) {
  PaymentWorld w(false);
  Purchaser::instance->MakeBuyProduct(PaymentWorld::kPack);
  w.shop.h().StepFrames(2);
  ASSERT_TRUE(w.shop.h().Press(PaymentWorld::kOnPaypal));
  ASSERT_TRUE(w.shop.StepUntil([&] { return PageOpen(w); }));
  // On the game server's road the launch carries no order_no, which sets this page apart from one
  // opened by the payment center.
  EXPECT_TRUE(Page().uniWebViewParams.order_no.empty());
  EXPECT_EQ(Page().uniWebViewParams.deposite_type, "paypal");
  ASSERT_TRUE(w.shop.h().Press(std::string(PaymentWorld::kPage) + "/MobilePlatform/Toolbar/Close"));
  // The commit is on its way (1), or already answered within the press's frame on loopback.
  EXPECT_GE(Page().buyStatus, 1);
  EXPECT_FALSE(w.Shown(PaymentWorld::kPage));
  ASSERT_TRUE(w.Settled());
  w.shop.StepRealSeconds(1.5);
  EXPECT_TRUE(w.paid.empty());
  // Closing early still ends in exactly one event, the failure, so whoever waits for the purchase
  // is released and the tips stay as they were.
  ASSERT_EQ(w.failed.size(), 1u);
  EXPECT_EQ(w.failed[0].id, PaymentWorld::kPack);
  EXPECT_EQ(PaymentWorld::Tips(), w.tipsBefore);
  // The server was asked once, the screen that opened the page stays.
  EXPECT_EQ(w.LogLinesWith("http: POST /api/charge/webview/commit"), 1);
  EXPECT_TRUE(w.Shown(ShopWorld::kDeposit));
  ExpectPageGone(w);
  // Told on screen; the order (not final) stays in the journal.
  ASSERT_TRUE(w.Shown("DontDestroyOnLoad/PaymentNotice"));
  EXPECT_EQ(PaymentNotice::Instance->shown, PaymentNotice::Kind::ClosedEarly);
  EXPECT_EQ(OrderJournal::Entries().size(), 1u);
}

TEST(PayWebViewCanvas, APaidPaypalPageOnThePaymentCenterClosesTheDepositScreen) {
  PaymentWorld w;
  Purchaser::instance->MakeBuyProduct(PaymentWorld::kPack);
  w.shop.h().StepFrames(2);
  ASSERT_TRUE(w.shop.h().Press(PaymentWorld::kOnPaypal));
  ASSERT_TRUE(w.shop.StepUntil([&] { return PageOpen(w); }));
  // No script for PayPal pages.
  EXPECT_TRUE(Page().uniWebViewParams.javascripts.empty());
  ASSERT_EQ(Evaluate(w, kPressPay), "pressed");
  ASSERT_TRUE(w.Settled());
  w.shop.StepRealSeconds(1.5);
  ASSERT_EQ(w.paid.size(), 1u);
  EXPECT_TRUE(w.failed.empty());
  EXPECT_EQ(PaymentWorld::Tips(), w.tipsBefore + PaymentWorld::PackTips());
  // A paid page takes the deposit screen down with it, unlike the page closed early above, which
  // leaves that screen open for another try.
  EXPECT_FALSE(w.Shown(ShopWorld::kDeposit));
  ExpectPageGone(w);
}

TEST(PayWebViewCanvas, InDeveloperModeTheBrowserShowsThePageAndThePanelCommits) {
  PaymentWorld w;
  // Set before the purchase, so that the web view opened by it comes up in developer mode.
  Settings::Main()->Set(WebView::kModeSetting, "browser");
  w.PayWith(kWebviewCard);
  ASSERT_TRUE(w.shop.StepUntil([&] { return w.Shown(std::string(PaymentWorld::kPage) + "/Editor"); }));
  EXPECT_FALSE(w.Shown(std::string(PaymentWorld::kPage) + "/MobilePlatform"));
  ASSERT_TRUE(Page().webView->IsDeveloperMode());
  EXPECT_EQ(Page().if_order_id->text(), Page().uniWebViewParams.order_id);
  EXPECT_NE(Page().if_js->text().find("function all()"), std::string::npos);
  ASSERT_FALSE(w.links.opened().empty());
  const std::string page = w.links.opened().back();
  EXPECT_EQ(page, Page().uniWebViewParams.url);
  // The tester pays in the browser (the card page wants the holder and the code the script knows),
  // then commits from the panel.
  httplib::Client client(w.sandbox.Root());
  const std::string script = Page().uniWebViewParams.javascripts.at(0).script;
  // The last value in the script is the code. The search text value=" is 7 characters long, so
  // from points just past the opening quote, and the next quote ends the code.
  const size_t from = script.rfind("value=\"") + 7;
  const std::string code = script.substr(from, script.find('"', from) - from);
  // The client already holds the sandbox's root, so the root is cut from the page's address and
  // only the path is posted.
  const auto paid = client.Post(page.substr(w.sandbox.Root().size()) + "/pay",
                                httplib::Params{{"card_holder", "Ann Lee"}, {"otp", code}});
  ASSERT_TRUE(paid);
  // httplib does not follow redirects unless told to, so the 303 sent after a payment is seen here
  // as it is.
  ASSERT_EQ(paid->status, 303);
  ASSERT_TRUE(w.shop.h().Press(std::string(PaymentWorld::kPage) + "/Editor/Commit"));
  ASSERT_TRUE(w.Settled());
  w.shop.StepRealSeconds(0.5);
  EXPECT_EQ(w.paid.size(), 1u);
  EXPECT_EQ(PaymentWorld::Tips(), w.tipsBefore + PaymentWorld::PackTips());
  ExpectPageGone(w);
}

TEST(PayWebViewCanvas, SetDevpTogglesTheToolbarsDeveloperParts) {
  PaymentWorld w;
  const std::string bar = std::string(PaymentWorld::kPage) + "/MobilePlatform/Toolbar/";
  View& root = w.shop.root();
  for (const char* part : {"InputField", "Go", "Back", "DescScrollView"})
    EXPECT_FALSE(root.Find(bar + part)->ActiveSelf());
  // The first call shows all four parts and the second hides them again, so the call is a toggle
  // and not a one-way switch.
  Page().SetDevp();
  for (const char* part : {"InputField", "Go", "Back", "DescScrollView"})
    EXPECT_TRUE(root.Find(bar + part)->ActiveSelf());
  Page().SetDevp();
  EXPECT_FALSE(root.Find(bar + "Go")->ActiveSelf());
}

TEST(PayWebViewCanvas, TheEndCheckCommitsOnTheFirstMarkerOnly) {
  PaymentWorld w;
  PayWebViewParams params;
  params.sub_string = {"/pay/paid/", "/pay/cancelled/"};
  params.order_no = "no-such-order";
  params.deposite_type = "credit_card";
  Page().uniWebViewParams = params;
  // The end check starts a commit only from status 0, so the page is put in that state by hand.
  Page().buyStatus = 0;
  Page().EndCheck("");
  Page().EndCheck("http://127.0.0.1/pay/page/1");
  // Neither an empty address, nor one without a marker, nor one with the marker in capitals
  // counts: the match is case-sensitive and the status stays 0.
  Page().EndCheck("http://127.0.0.1/PAY/PAID/1");
  EXPECT_EQ(Page().buyStatus, 0);
  Page().EndCheck("http://127.0.0.1/pay/cancelled/1");
  EXPECT_EQ(Page().buyStatus, 1);
  // The status is already 1, so neither another marker nor closing the page may start a second
  // commit. The single query counted below depends on this.
  Page().EndCheck("http://127.0.0.1/pay/paid/1");
  Page().OnClose(true);
  ASSERT_TRUE(w.Settled());
  w.shop.StepRealSeconds(0.5);
  // One query (an unknown order fails), one failure.
  EXPECT_EQ(w.LogLinesWith("GET /api/v1/client/orders/query"), 1);
  EXPECT_EQ(w.failed.size(), 1u);
}

}  // namespace
}  // namespace qm::test
