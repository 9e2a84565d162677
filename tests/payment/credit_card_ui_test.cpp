#include "payment/credit_card_ui.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/tween_runner.h"
#include "engine/services/web_view.h"
#include "payment/notice_input_field.h"
#include "payment/pay_web_view_canvas.h"
#include "payment/payment_world.h"

namespace qm::test {
namespace {

constexpr const char* kComplete = "4242424242424242";
constexpr const char* kBrowser = "4000000000000077";
constexpr const char* kWaitForm = "4000000000000101";
constexpr const char* kDeclined = "4000000000009995";

// Card data never reaches the log.
void ExpectNoCardDataLogged(const PaymentWorld& w, const std::string& number) {
  EXPECT_EQ(w.LogLinesWith(number), 0);
  EXPECT_EQ(w.LogLinesWithNumber("737"), 0);
}

void ExpectFormEmpty() {
  const CreditCardUI& form = *CreditCardUI::Instance;
  for (const NoticeInputField* f : {form.if_cardnumber.get(), form.if_carddate.get(), form.if_cardcvc.get(),
                                    form.if_firstname.get(), form.if_lastname.get(), form.if_email.get()})
    EXPECT_EQ(f->Value(), "");
}

TEST(CreditCardUI, OpensFromTheDepositScreenEmptyAndWaitsForSixValidFields) {
  PaymentWorld w;
  w.OpenCardForm();
  EXPECT_FALSE(w.Shown(ShopWorld::kDeposit));
  EXPECT_EQ(CreditCardUI::Instance->backShowUI, "DepositInfoUI");
  ExpectFormEmpty();
  w.TypeInto("InputField_Number", "4242424242424241");
  w.shop.h().StepFrames(1);
  EXPECT_FALSE(w.ConfirmEnabled());
  const CreditCardUI& form = *CreditCardUI::Instance;
  EXPECT_EQ(form.if_cardnumber->Value(), "4242 4242 4242 4241 ");
  EXPECT_TRUE(form.if_cardnumber->noticePanel->activeSelf());
  w.FillCard("");
  EXPECT_EQ(form.checkCount, 5);
  EXPECT_FALSE(w.ConfirmEnabled());
  // Nothing was sent.
  EXPECT_EQ(w.LogLinesWith("payments/credit_card"), 0);
}

TEST(CreditCardUI, TheCloseButtonGoesBackToTheDepositScreenAndEmptiesTheFields) {
  PaymentWorld w;
  w.OpenCardForm();
  w.FillCard(kComplete);
  ASSERT_TRUE(w.ConfirmEnabled());
  ASSERT_TRUE(w.shop.h().Press(std::string(PaymentWorld::kCard) + "/No_Main/_OnClose_"));
  EXPECT_FALSE(w.Shown(PaymentWorld::kCard));
  EXPECT_TRUE(w.Shown(ShopWorld::kDeposit));
  ExpectFormEmpty();
  EXPECT_TRUE(w.paid.empty());
  EXPECT_TRUE(w.failed.empty());
}

TEST(CreditCardUI, TheCvcHelpPopsUpAndGoesAwayByItselfOrByATap) {
  PaymentWorld w;
  w.OpenCardForm();
  const std::string help = std::string(PaymentWorld::kFields) + "InputField_CVC/Title/HelpBtn";
  const std::string picture = std::string(PaymentWorld::kFields) + "InputField_CVC/FloatCVC";
  const std::string catcher = std::string(PaymentWorld::kCard) + "/ClickCVC";
  ASSERT_TRUE(w.shop.h().Press(help));
  EXPECT_TRUE(w.Shown(picture));
  EXPECT_TRUE(w.Shown(catcher));
  w.shop.h().StepSeconds(0.15);
  EXPECT_GT(w.shop.root().Find(picture)->localScale.y, 0.1f);
  w.shop.h().StepSeconds(0.3 + 2.0 + 0.2);
  EXPECT_FALSE(w.Shown(picture));
  EXPECT_FALSE(w.Shown(catcher));

  ASSERT_TRUE(w.shop.h().Press(help));
  w.shop.h().StepSeconds(0.5);
  ASSERT_TRUE(w.shop.h().Press(catcher));
  w.shop.h().StepSeconds(0.3);
  EXPECT_FALSE(w.Shown(picture));
  EXPECT_FALSE(w.Shown(catcher));
}

TEST(CreditCardUI, ACompleteCardIsPaidAtOnceAndGrantsThePackOnce) {
  PaymentWorld w;
  w.PayWith(kComplete);
  ASSERT_TRUE(w.Settled());
  w.shop.StepRealSeconds(0.5);
  ASSERT_EQ(w.paid.size(), 1u);
  EXPECT_TRUE(w.failed.empty());
  EXPECT_EQ(w.paid[0].id, PaymentWorld::kPack);
  EXPECT_EQ(PaymentWorld::Tips(), w.tipsBefore + PaymentWorld::PackTips());
  // Closed without going back to the deposit screen.
  EXPECT_FALSE(w.Shown(PaymentWorld::kCard));
  EXPECT_FALSE(w.Shown(ShopWorld::kDeposit));
  ExpectFormEmpty();
  ExpectNoCardDataLogged(w, kComplete);
}

TEST(CreditCardUI, ADeclinedCardIsQueriedAndFailsWithTheFormOpen) {
  PaymentWorld w;
  w.PayWith(kDeclined);
  ASSERT_TRUE(w.Settled());
  w.shop.StepRealSeconds(0.3);
  EXPECT_TRUE(w.paid.empty());
  ASSERT_EQ(w.failed.size(), 1u);
  EXPECT_EQ(w.failed[0].id, PaymentWorld::kPack);
  EXPECT_EQ(PaymentWorld::Tips(), w.tipsBefore);
  EXPECT_TRUE(w.Shown(PaymentWorld::kCard));
  EXPECT_EQ(w.LogLinesWith("ConfirmResult: status=2"), 1);
  ExpectNoCardDataLogged(w, kDeclined);
}

TEST(CreditCardUI, AWaitFormStepFailsWithoutAQuery) {
  PaymentWorld w;
  w.PayWith(kWaitForm);
  ASSERT_TRUE(w.Settled());
  w.shop.StepRealSeconds(0.3);
  EXPECT_TRUE(w.paid.empty());
  EXPECT_EQ(w.failed.size(), 1u);
  EXPECT_EQ(PaymentWorld::Tips(), w.tipsBefore);
  EXPECT_TRUE(w.Shown(PaymentWorld::kCard));
  EXPECT_EQ(w.LogLinesWith("client/orders/query"), 0);
}

TEST(CreditCardUI, ABrowserStepIsQueriedOnceWhenTheAppComesBack) {
  PaymentWorld w;
  w.PayWith(kBrowser);
  ASSERT_TRUE(w.shop.StepUntil([&] { return CreditCardUI::IsBrowserMode; }));
  ASSERT_EQ(w.links.opened().size(), 1u);
  const std::string page = w.links.opened()[0];
  EXPECT_TRUE(WebView::IsWebUrl(page));
  w.shop.h().Background();
  // The player pays in the browser.
  httplib::Client client(w.sandbox.Root());
  const std::string path = page.substr(w.sandbox.Root().size());
  const auto paid = client.Post(path + "/pay");
  ASSERT_TRUE(paid);
  EXPECT_EQ(paid->status, 303);
  w.shop.h().Foreground();
  EXPECT_FALSE(CreditCardUI::IsBrowserMode);
  ASSERT_TRUE(w.Settled());
  // A second return asks nothing more.
  w.shop.h().Background();
  w.shop.h().Foreground();
  w.shop.StepRealSeconds(0.5);
  EXPECT_EQ(w.paid.size(), 1u);
  EXPECT_TRUE(w.failed.empty());
  EXPECT_EQ(PaymentWorld::Tips(), w.tipsBefore + PaymentWorld::PackTips());
  EXPECT_EQ(w.LogLinesWith("GET /api/v1/client/orders/query"), 1);
  EXPECT_FALSE(w.Shown(PaymentWorld::kCard));
}

TEST(CreditCardUI, AConnectionCutOnceDuringTheOrderQueryIsRetried) {
  PaymentWorld w;
  w.sandbox.Fault({.fault = "cut", .path = "/api/v1/client/orders/query", .count = 1});
  w.PayWith(kComplete);
  ASSERT_TRUE(w.Settled());
  w.shop.StepRealSeconds(0.3);
  EXPECT_EQ(w.paid.size(), 1u);
  EXPECT_EQ(PaymentWorld::Tips(), w.tipsBefore + PaymentWorld::PackTips());
}

TEST(CreditCardUI, AnOrderQueryCutOnEveryAttemptEndsQuietlyWithTheFormOpen) {
  PaymentWorld w;
  w.sandbox.Fault({.fault = "cut", .path = "/api/v1/client/orders/query", .count = 5});
  w.PayWith(kComplete);
  // Five attempts 2 s apart, then nothing.
  w.shop.h().StepSeconds(12);
  w.shop.StepRealSeconds(1);
  EXPECT_TRUE(w.paid.empty());
  EXPECT_TRUE(w.failed.empty());
  EXPECT_EQ(PaymentWorld::Tips(), w.tipsBefore);
  EXPECT_TRUE(w.Shown(PaymentWorld::kCard));
  EXPECT_FALSE(w.Shown("DontDestroyOnLoad/WaittingUI/Waitting_CreditCardUI"));
}

}  // namespace
}  // namespace qm::test
