#include "payment/credit_card_ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/tween_runner.h"
#include "engine/sdl/frame_image.h"
#include "engine/services/web_view.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/scene.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/toast.h"
#include "engine/ui/view.h"
#include "payment/notice_input_field.h"
#include "payment/order_journal.h"
#include "payment/pay_web_view_canvas.h"
#include "payment/payment_notice.h"
#include "payment/payment_world.h"
#include "payment/purchase_history.h"
#include "payment/waitting_ui.h"
#include "screens/text/language.h"
#include "screens/text/localization.h"

namespace qm::test {
namespace {

constexpr const char* kComplete = "4242424242424242";
constexpr const char* kBrowser = "4000000000000077";
constexpr const char* kWaitForm = "4000000000000101";
constexpr const char* kDeclined = "4000000000009995";
constexpr const char* kNotice = "DontDestroyOnLoad/PaymentNotice";

// Where the pointer is over the middle of `v`, in window pixels.
Vec2 CentreOf(Scene& scene, const View& v) {
  return scene.RootToScreen(v.ToRoot().Apply((v.RectMin() + v.RectMax()) * 0.5f));
}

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
  EXPECT_GT(w.shop.root().Find(picture)->LocalScale().y, 0.1f);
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
  // The receipt: what, for how much, and the order.
  ASSERT_NE(Toast::Main(), nullptr);
  EXPECT_EQ(Toast::Main()->CurrentText(), "Paid $5 for 20 Remove Tips. Order " + w.OrderNo());
  ASSERT_FALSE(PurchaseHistory::Entries().empty());
  EXPECT_EQ(PurchaseHistory::Entries().front().order, w.OrderNo());
  EXPECT_EQ(PurchaseHistory::Entries().front().GetState(), PurchaseHistory::State::Paid);
  // Closed without going back to the deposit screen.
  EXPECT_FALSE(w.Shown(PaymentWorld::kCard));
  EXPECT_FALSE(w.Shown(ShopWorld::kDeposit));
  ExpectFormEmpty();
  ExpectNoCardDataLogged(w, kComplete);
}

// A card that is not paid fails with the form open, the pack not granted, the notice saying why
// and nothing left in the journal. Only a declined card is asked about again.
TEST(CreditCardUI, ACardThatIsNotPaidFailsWithTheFormOpen) {
  const struct {
    const char* name;
    const char* number;
    bool queried;
    PaymentNotice::Kind notice;
  } cases[] = {
      {"declined", kDeclined, true, PaymentNotice::Kind::Declined},
      {"the bank's own form", kWaitForm, false, PaymentNotice::Kind::WaitForm},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PaymentWorld w;
    w.PayWith(c.number);
    ASSERT_TRUE(w.Settled());
    w.shop.StepRealSeconds(0.3);
    EXPECT_TRUE(w.paid.empty());
    ASSERT_EQ(w.failed.size(), 1u);
    EXPECT_EQ(w.failed[0].id, PaymentWorld::kPack);
    EXPECT_EQ(PaymentWorld::Tips(), w.tipsBefore);
    EXPECT_TRUE(w.Shown(PaymentWorld::kCard));
    EXPECT_EQ(w.LogLinesWith("client/orders/query") > 0, c.queried);
    EXPECT_EQ(w.LogLinesWith("ConfirmResult: status=2"), c.queried ? 1 : 0);
    ExpectNoCardDataLogged(w, c.number);
    ASSERT_TRUE(w.Shown(kNotice));
    EXPECT_EQ(PaymentNotice::Instance->shown, c.notice);
    EXPECT_TRUE(OrderJournal::Entries().empty());
  }
}

// A slow confirmation: the overlay says what it waits for and, after 10 s, offers to stop
// waiting; stopping keeps the order, whose answer still grants the pack.
TEST(CreditCardUI, ASlowConfirmationCanBeLeftAndStillGrants) {
  PaymentWorld w;
  // Slow enough to outlast the frames stepped below, however slow this machine.
  w.sandbox.Fault({.fault = "slow", .seconds = 15, .path = "/api/v1/client/orders/query", .count = 1});
  w.PayWith(kComplete);
  const std::string cell = std::string(PaymentWorld::kCard) + "/Waitting_CreditCardUI";
  ASSERT_TRUE(w.shop.StepUntil([&] { return w.LogLinesWith("GET api=client/orders/query") == 1; }));
  w.shop.h().StepFrames(1);
  ASSERT_TRUE(w.Shown(cell)) << w.DumpLog();
  const View& overlay = *w.shop.root().Find(cell);
  EXPECT_EQ(overlay.Find("Content/Text")->GetComponent<Label>()->text(), "Checking your payment…");
  EXPECT_FALSE(w.Shown(cell + "/Content/Stop"));
  w.shop.h().StepSeconds(WaittingUI::kOfferStopSeconds + 0.5);
  ASSERT_TRUE(w.Shown(cell + "/Content/Stop"));
  EXPECT_EQ(overlay.Find("Content/Stop/Text")->GetComponent<Label>()->text(), "Stop waiting");
  EXPECT_TRUE(w.Shown(cell + "/Content/Hint"));
  ASSERT_TRUE(w.shop.h().Press(cell + "/Content/Stop"));
  EXPECT_FALSE(w.Shown(cell));
  EXPECT_EQ(OrderJournal::Entries().size(), 1u);
  EXPECT_TRUE(w.paid.empty());
  ASSERT_TRUE(w.Settled());
  EXPECT_EQ(w.paid.size(), 1u);
  EXPECT_EQ(PaymentWorld::Tips(), w.tipsBefore + PaymentWorld::PackTips());
  EXPECT_TRUE(OrderJournal::Entries().empty());
}

// Open at the top with the number taking the keyboard; Tab and Shift+Tab walk the fields and
// bring each into view; the wheel scrolls from anywhere over the card, the title too.
TEST(CreditCardUI, TheFormIsReadyForTheNumberAndTheKeyboardAndWheelMoveThroughIt) {
  PaymentWorld w;
  w.OpenCardForm();
  CreditCardUI& form = *CreditCardUI::Instance;
  Scene& scene = w.shop.h().scene();
  EXPECT_FLOAT_EQ(form.scrollRect->verticalNormalizedPosition(), 1);
  EXPECT_TRUE(form.if_cardnumber->inputField->isFocused());
  EXPECT_EQ(form.text_amount->text(), "Pay $5 for 20 Remove Tips");
  const NoticeInputField* order[] = {form.if_carddate.get(), form.if_cardcvc.get(), form.if_firstname.get(),
                                     form.if_lastname.get(), form.if_email.get()};
  // Tab goes through the form in reading order (the CVC help button has its stop too).
  const auto tabTo = [&](Key key, const NoticeInputField* field) {
    for (int i = 0; i < 3 && !field->inputField->isFocused(); ++i) {
      scene.KeyInput(key);
      w.shop.h().StepFrames(1);
    }
    return field->inputField->isFocused();
  };
  for (const NoticeInputField* next : order) {
    ASSERT_TRUE(tabTo(Key::Tab, next));
    // All of the focused box is inside the viewport.
    const View& viewport = form.scrollRect->Viewport();
    const Vec2 top = viewport.ToRoot().Apply(viewport.RectMax());
    const Vec2 bottom = viewport.ToRoot().Apply(viewport.RectMin());
    const Vec2 boxTop = next->gameObject->ToRoot().Apply(next->gameObject->RectMax());
    const Vec2 boxBottom = next->gameObject->ToRoot().Apply(next->gameObject->RectMin());
    EXPECT_LE(boxTop.y, top.y + 0.5f);
    EXPECT_GE(boxBottom.y, bottom.y - 0.5f);
  }
  EXPECT_LT(form.scrollRect->verticalNormalizedPosition(), 0.5f);
  EXPECT_TRUE(tabTo(Key::BackTab, form.if_lastname.get()));
  EXPECT_TRUE(tabTo(Key::BackTab, form.if_firstname.get()));
  EXPECT_TRUE(tabTo(Key::BackTab, form.if_cardcvc.get()));
  // The wheel over the title, outside the fields' viewport.
  const View& title = *w.shop.root().Find(std::string(PaymentWorld::kCard) + "/No_Main/Title");
  const float before = form.scrollRect->verticalNormalizedPosition();
  scene.PointerWheel(CentreOf(scene, title), {0, 3});
  w.shop.h().StepFrames(1);
  EXPECT_GT(form.scrollRect->verticalNormalizedPosition(), before);
}

// Each character in a frame of its own, as keys come.
void TypeKeys(PaymentWorld& w, const std::string& field, const std::string& text) {
  ASSERT_TRUE(w.shop.h().Press(std::string(PaymentWorld::kFields) + field)) << field;
  Scene& scene = w.shop.h().scene();
  scene.KeyInput(Key::End);
  for (int i = 0; i < 40; ++i) scene.KeyInput(Key::Backspace);
  for (size_t at = 0; at < text.size();) {
    size_t next = at + 1;
    while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
    w.shop.h().TypeText(text.substr(at, next - at));
    w.shop.h().StepFrames(1);
    at = next;
  }
  w.shop.h().StepFrames(1);
}

// Dates, numbers and names the way people type them are taken, and Pay opens for them.
TEST(CreditCardUI, WhatPeopleTypeIsTakenKeyByKey) {
  PaymentWorld w;
  w.OpenCardForm();
  const CreditCardUI& form = *CreditCardUI::Instance;
  w.FillCard(kComplete);
  ASSERT_TRUE(w.ConfirmEnabled());
  const struct {
    const char* field;
    const char* typed;
    const char* kept;
  } cases[] = {
      {"InputField_Date", "12/30", "12/30"},
      {"InputField_Date", "1230", "12/30"},
      {"InputField_Date", "12 / 30", "12/30"},
      {"InputField_Date", "12/2030", "12/2030"},
      {"InputField_Date", "7/29", "07/29"},
      {"InputField_Number", "4242-4242-4242-4242", "4242 4242 4242 4242 "},
      {"InputField_Number", "4242 4242 4242 4242", "4242 4242 4242 4242 "},
      {"InputField_First", "Zoë", "Zoë"},
      {"InputField_First", "José", "José"},
      {"InputField_First", "Çağla", "Çağla"},
      {"InputField_Last", "Анна", "Анна"},
      {"InputField_Last", "李雷", "李雷"},
      {"InputField_Last", "지민", "지민"},
  };
  for (const auto& c : cases) {
    TypeKeys(w, c.field, c.typed);
    const NoticeInputField* field = nullptr;
    for (const NoticeInputField* f :
         {form.if_cardnumber.get(), form.if_carddate.get(), form.if_firstname.get(), form.if_lastname.get()})
      if (f->gameObject->Name() == c.field) field = f;
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->Value(), c.kept) << c.typed;
    EXPECT_TRUE(field->refused().empty()) << c.typed << ": " << field->refused();
    EXPECT_TRUE(w.ConfirmEnabled()) << c.typed;
  }
}

// A refused character is told in the player's language and goes once the field is valid again.
TEST(CreditCardUI, ARefusalIsTranslatedAndClearsWhenTheFieldIsValid) {
  PaymentWorld w;
  Localization::SetLanguage(Language::French);
  w.OpenCardForm();
  const CreditCardUI& form = *CreditCardUI::Instance;
  const Label& notice =
      *w.shop.root().Find(std::string(PaymentWorld::kFields) + "InputField_CVC/Notice/Text")->GetComponent<Label>();
  TypeKeys(w, "InputField_CVC", "73 ");
  EXPECT_EQ(notice.text(), "« espace » n'est pas accepté ici");
  EXPECT_EQ(w.LogLinesWith("has no fr translation"), 0) << PaymentWorld::DumpLog();
  TypeKeys(w, "InputField_CVC", "737");
  EXPECT_TRUE(form.if_cardcvc->refused().empty());
  EXPECT_EQ(notice.text(), "");
  Localization::SetLanguage(Language::English);
}

// Tab goes Number, Expiry, CVC, its help, the names, e-mail, Pay and the close button, and
// comes round inside the form; the back key closes the notice over the form before the form.
TEST(CreditCardUI, TabFollowsTheFormAndTheBackKeyClosesTheTopmostLayer) {
  PaymentWorld w;
  w.OpenCardForm();
  CreditCardUI& form = *CreditCardUI::Instance;
  Scene& scene = w.shop.h().scene();
  w.FillCard(kComplete);
  ASSERT_TRUE(w.ConfirmEnabled());
  ASSERT_TRUE(w.shop.h().Press(std::string(PaymentWorld::kFields) + "InputField_Number"));
  const View* expected[] = {
      form.if_carddate->gameObject,  form.if_cardcvc->gameObject,  form.if_cardcvc->gameObject->Find("Title/HelpBtn"),
      form.if_firstname->gameObject, form.if_lastname->gameObject, form.if_email->gameObject,
      &form.btn_confirm->view(),     &form.closeBtn->view(),       form.if_cardnumber->gameObject,
      form.if_carddate->gameObject};
  for (const View* next : expected) {
    scene.KeyInput(Key::Tab);
    w.shop.h().StepFrames(1);
    ASSERT_EQ(scene.Navigator().Focused(), next) << next->Name();
  }
  // Only the form's controls take their turn.
  EXPECT_EQ(scene.Navigator().Controls().size(), 9U);

  PaymentNotice::Tell(PaymentNotice::Kind::Failed);
  w.shop.h().StepFrames(1);
  ASSERT_TRUE(w.Shown(kNotice));
  w.shop.h().BackKey();
  w.shop.h().StepFrames(2);
  EXPECT_FALSE(w.Shown(kNotice));
  EXPECT_TRUE(w.Shown(PaymentWorld::kCard));
  w.shop.h().BackKey();
  w.shop.h().StepFrames(2);
  EXPECT_FALSE(w.Shown(PaymentWorld::kCard));
  EXPECT_TRUE(w.Shown(ShopWorld::kDeposit));
}

// Dragged up, the fields leave the top of their viewport: nothing of them shows over the
// amount line, and the close button keeps its glyph.
TEST(CreditCardUI, FieldsDraggedUpStayInsideTheirViewport) {
  PaymentWorld w;
  w.OpenCardForm();
  CreditCardUI& form = *CreditCardUI::Instance;
  GameHarness& h = w.shop.h();
  Scene& scene = h.scene();
  const std::string card = std::string(PaymentWorld::kCard) + "/No_Main/";
  const View& amount = *w.shop.root().Find(card + "Amount");
  const View& close = *w.shop.root().Find(card + "_OnClose_");
  // The pixels of a view's rect, counted by what they look like.
  const auto count = [&scene](const FrameImage& f, const View& v, auto&& like) {
    const Vec2 a = scene.RootToScreen(v.ToRoot().Apply(v.RectMin()));
    const Vec2 b = scene.RootToScreen(v.ToRoot().Apply(v.RectMax()));
    int n = 0;
    for (int y = static_cast<int>(std::min(a.y, b.y)); y < static_cast<int>(std::max(a.y, b.y)); ++y)
      for (int x = static_cast<int>(std::min(a.x, b.x)); x < static_cast<int>(std::max(a.x, b.x)); ++x)
        if (like(f.Pixel(x, y))) ++n;
    return n;
  };
  const auto white = [](FrameImage::Rgba p) { return p.r == 255 && p.g == 255 && p.b == 255; };
  const auto blue = [](FrameImage::Rgba p) { return p.b > 200 && p.r < 120; };
  const auto ink = [](FrameImage::Rgba p) { return p.r < 100 && p.g < 100 && p.b < 140; };
  h.StepFrames(2);
  const FrameImage before = h.Screenshot();
  const int amountInk = count(before, amount, blue);
  const int closeInk = count(before, close, ink);
  ASSERT_GT(amountInk, 50);
  ASSERT_GT(closeInk, 10);

  const Vec2 from = CentreOf(scene, *w.shop.root().Find(std::string(PaymentWorld::kFields) + "InputField_CVC"));
  h.PointerDown(from);
  for (int step = 1; step <= 20; ++step) {
    h.PointerMove(from - Vec2{0, 17.0f * static_cast<float>(step)});
    h.StepFrames(1);
  }
  h.PointerUp(from - Vec2{0, 340});
  h.StepFrames(60);
  ASSERT_LT(form.scrollRect->verticalNormalizedPosition(), 0.7f);
  const FrameImage after = h.Screenshot();
  EXPECT_EQ(count(after, amount, white), 0);
  EXPECT_EQ(count(after, amount, blue), amountInk);
  EXPECT_EQ(count(after, close, ink), closeInk);
}

// The amount line is one sentence in each language, the price and the count in their places.
TEST(CreditCardUI, TheAmountLineReadsAsASentenceInEveryLanguage) {
  PaymentWorld w;
  w.OpenCardForm();
  CreditCardUI& form = *CreditCardUI::Instance;
  const Commodity pack = CreditCardUI::commodity;
  const struct {
    Language language;
    const char* text;
  } cases[] = {{Language::English, "Pay $5 for 20 Remove Tips"},
               {Language::French, "Payer $5 pour 20 astuces « Retirer »"},
               {Language::Spanish, "Pagar $5 por 20 pistas «Quitar»"},
               {Language::Turkish, "20 Kaldırma İpucu için $5 öde"},
               {Language::ChineseSimplified, "支付 $5 购买 20 个移除提示"},
               {Language::Korean, "제거 팁 20개에 $5 결제"},
               {Language::Russian, "Оплатить $5 за 20 подсказок «Убрать»"}};
  for (const auto& c : cases) {
    Localization::SetLanguage(c.language);
    form.view().SetActive(false);
    form.Show(pack);
    w.shop.h().StepFrames(1);
    EXPECT_EQ(form.text_amount->text(), c.text);
  }
  Localization::SetLanguage(Language::English);
}

// What a field cannot take is refused in sight; a month stays 01 to 12 through any edit.
TEST(CreditCardUI, RefusedInputIsToldAndTheMonthStaysAMonth) {
  PaymentWorld w;
  w.OpenCardForm();
  CreditCardUI& form = *CreditCardUI::Instance;
  Scene& scene = w.shop.h().scene();
  w.TypeInto("InputField_Email", "jürgen@mail");
  w.shop.h().StepFrames(1);
  EXPECT_EQ(form.if_email->Value(), "jrgen@mail");
  const Label& emailNotice =
      *w.shop.root().Find(std::string(PaymentWorld::kFields) + "InputField_Email/Notice/Text")->GetComponent<Label>();
  EXPECT_EQ(emailNotice.text(), "\"ü\" cannot be used here");
  EXPECT_FALSE(form.if_email->CheckEmail(true));
  // The text becomes valid: the refusal goes.
  w.TypeInto("InputField_Email", ".de");
  w.shop.h().StepFrames(1);
  EXPECT_TRUE(form.if_email->refused().empty());
  EXPECT_TRUE(form.if_email->CheckEmail(true));
  EXPECT_EQ(emailNotice.text(), "");

  // Expiry: a digit typed in the middle that would make month 19 is undone and told.
  w.TypeInto("InputField_Date", "1230");
  ASSERT_EQ(form.if_carddate->Value(), "12/30");
  scene.KeyInput(Key::Home);
  scene.KeyInput(Key::Right);
  w.shop.h().TypeText("9");
  EXPECT_EQ(form.if_carddate->Value(), "12/30");
  EXPECT_EQ(form.if_carddate->refused(), NoticeInputField::kMonthMessage);
  EXPECT_FALSE(form.if_carddate->CheckDateLen7(true));
  // Deleting the month's first digit leaves no month: the check says so.
  scene.KeyInput(Key::Home);
  scene.KeyInput(Key::Delete);
  w.shop.h().StepFrames(1);
  EXPECT_FALSE(form.if_carddate->CheckDateLen7(true));
  // Emptied and typed again in one go, as a paste.
  scene.KeyInput(Key::End);
  for (int i = 0; i < 8; ++i) scene.KeyInput(Key::Backspace);
  ASSERT_EQ(form.if_carddate->Value(), "");
  w.shop.h().TypeText("0130");
  EXPECT_EQ(form.if_carddate->Value(), "01/30");
  EXPECT_TRUE(form.if_carddate->CheckDateLen7(true));
}

// The browser road: a return before paying tells the player and keeps the order; the return
// after paying grants it, once.
TEST(CreditCardUI, ABrowserOrderIsAskedAboutOnEveryReturnUntilItIsPaid) {
  PaymentWorld w;
  w.PayWith(kBrowser);
  ASSERT_TRUE(w.shop.StepUntil([&] { return CreditCardUI::IsBrowserMode; }));
  ASSERT_EQ(w.links.opened().size(), 1u);
  const std::string page = w.links.opened()[0];
  EXPECT_TRUE(WebView::IsWebUrl(page));
  ASSERT_EQ(OrderJournal::Entries().size(), 1u);
  // Back before paying: not paid yet, said so, and still open.
  w.shop.h().Background();
  w.shop.h().Foreground();
  ASSERT_TRUE(w.shop.StepUntil([&] { return w.LogLinesWith("status=1: not final yet") == 1; })) << w.DumpLog();
  EXPECT_TRUE(CreditCardUI::IsBrowserMode);
  ASSERT_TRUE(w.Shown(kNotice));
  EXPECT_EQ(PaymentNotice::Instance->shown, PaymentNotice::Kind::NotPaidInTime);
  EXPECT_TRUE(w.paid.empty());
  EXPECT_EQ(OrderJournal::Entries().size(), 1u);
  // The player pays in the browser and comes back.
  w.shop.h().Background();
  httplib::Client client(w.sandbox.Root());
  const auto paid = client.Post(page.substr(w.sandbox.Root().size()) + "/pay");
  ASSERT_TRUE(paid);
  EXPECT_EQ(paid->status, 303);
  w.shop.h().Foreground();
  ASSERT_TRUE(w.Settled());
  EXPECT_FALSE(CreditCardUI::IsBrowserMode);
  // A later return asks nothing more.
  w.shop.h().Background();
  w.shop.h().Foreground();
  w.shop.StepRealSeconds(0.5);
  EXPECT_EQ(w.paid.size(), 1u);
  EXPECT_TRUE(w.failed.empty());
  EXPECT_EQ(PaymentWorld::Tips(), w.tipsBefore + PaymentWorld::PackTips());
  EXPECT_EQ(w.LogLinesWith("GET /api/v1/client/orders/query"), 2);
  EXPECT_TRUE(OrderJournal::Entries().empty());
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
  // The player is told, and the order stays in the journal for the next start.
  ASSERT_TRUE(w.Shown(kNotice));
  EXPECT_EQ(PaymentNotice::Instance->shown, PaymentNotice::Kind::Unreachable);
  EXPECT_EQ(OrderJournal::Entries().size(), 1u);
}

// While it cannot be pressed the Pay button is opaque and greyed, so nothing behind it shows
// through its words; once every field is right it takes its own colour.
TEST(CreditCardUI, ThePayButtonIsOpaqueAndGreyedUntilTheCardIsComplete) {
  PaymentWorld w;
  w.OpenCardForm();
  w.shop.h().StepFrames(1);
  const View& pay = *w.shop.root().Find(PaymentWorld::kConfirm);
  const Image& face = *pay.GetComponent<Image>();
  const Label& words = *pay.Find("Text")->GetComponent<Label>();
  ASSERT_FALSE(w.ConfirmEnabled());
  EXPECT_FLOAT_EQ(pay.Alpha(), 1);
  EXPECT_FLOAT_EQ(face.color().a, 1);
  EXPECT_FLOAT_EQ(words.color().a, 1);
  // Grey: its three channels close together.
  const Color off = face.color();
  EXPECT_LT(std::max({off.r, off.g, off.b}) - std::min({off.r, off.g, off.b}), 0.2f);
  w.FillCard(kComplete);
  ASSERT_TRUE(w.ConfirmEnabled());
  EXPECT_FLOAT_EQ(pay.Alpha(), 1);
  EXPECT_FALSE(face.color() == off);
  EXPECT_GT(face.color().b - face.color().r, 0.3f);  // the payment blue
}

}  // namespace
}  // namespace qm::test
