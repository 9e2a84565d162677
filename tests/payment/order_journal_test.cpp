#include "payment/order_journal.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "engine/services/preference_store.h"
#include "engine/ui/label.h"
#include "monetize/function_define.h"
#include "net/paycenter/query_order_state.h"
#include "payment/payment_notice.h"
#include "payment/payment_world.h"

namespace qm::test {
namespace {

constexpr auto kPaid = static_cast<int32_t>(QueryOrderState::PaySuccess);
constexpr auto kPaying = static_cast<int32_t>(QueryOrderState::Paying);
constexpr auto kFailed = static_cast<int32_t>(QueryOrderState::PayFailed);
constexpr auto kCancelled = static_cast<int32_t>(QueryOrderState::PayCancel);

OrderJournal::Entry EntryFor(const std::string& order, int64_t time = 0) {
  Commodity pack;
  pack.id = 1;
  pack.amount = 5;
  pack.productId = "product_1";
  pack.extra_items = {{"2", 20}};
  return {order, "app-" + order, OrderJournal::kRoadPayCenter, "credit_card", pack, time};
}

// The journal's decisions on answers, with the shop listening for grants and the tips in the
// real preference store.
TEST(OrderJournal, APaidOrderIsGrantedOnceAndOnlyForItsOwnNumber) {
  ShopWorld world;
  const int before = PaymentWorld::Tips();
  ASSERT_TRUE(OrderJournal::Open(EntryFor("PC1")));
  // "Paid", but about another order: nothing granted, logged, the order stays open.
  EXPECT_EQ(OrderJournal::Settle("PC1", "PC9", kPaid), OrderJournal::Outcome::OtherOrder);
  EXPECT_EQ(PaymentWorld::Tips(), before);
  ASSERT_TRUE(OrderJournal::Find("PC1"));
  bool logged = false;
  for (const std::string& line : Log::Recent()) logged |= line.find("names the order PC9") != std::string::npos;
  EXPECT_TRUE(logged);
  // Its own answer grants the pack, once; the entry goes with it.
  EXPECT_EQ(OrderJournal::Settle("PC1", "PC1", kPaid), OrderJournal::Outcome::Granted);
  EXPECT_EQ(PaymentWorld::Tips(), before + 20);
  EXPECT_FALSE(OrderJournal::Find("PC1"));
  EXPECT_EQ(OrderJournal::Settle("PC1", "PC1", kPaid), OrderJournal::Outcome::AlreadyGranted);
  EXPECT_EQ(PaymentWorld::Tips(), before + 20);
}

TEST(OrderJournal, FinalUnpaidOrdersCloseAndOpenOnesWaitADay) {
  ShopWorld world;
  const int before = PaymentWorld::Tips();
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  const struct {
    const char* order;
    int64_t age;
    int32_t status;
    OrderJournal::Outcome outcome;
    bool kept;
  } cases[] = {
      {"PCa", 0, kFailed, OrderJournal::Outcome::Unpaid, false},
      {"PCb", 0, kCancelled, OrderJournal::Outcome::Unpaid, false},
      {"PCc", 60, kPaying, OrderJournal::Outcome::Pending, true},
      {"PCd", OrderJournal::kMaxAgeSeconds - 60, kPaying, OrderJournal::Outcome::Pending, true},
      {"PCe", OrderJournal::kMaxAgeSeconds + 60, kPaying, OrderJournal::Outcome::Expired, false},
      // Even a day old, a paid order is granted.
      {"PCf", 2 * OrderJournal::kMaxAgeSeconds, kPaid, OrderJournal::Outcome::Granted, false},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(OrderJournal::Open(EntryFor(c.order, now - c.age)));
    EXPECT_EQ(OrderJournal::Settle(c.order, c.order, c.status), c.outcome) << c.order;
    EXPECT_EQ(OrderJournal::Find(c.order).has_value(), c.kept) << c.order;
  }
  EXPECT_EQ(PaymentWorld::Tips(), before + 20);
}

// Paid while the game was gone (the page paid, the program killed before its answer): the next
// start asks the payment center and grants it, once.
TEST(OrderJournal, TheNextStartGrantsWhatWasPaidWhileTheGameWasGone) {
  TempFolder data;
  SandboxProcess sandbox;
  std::string order;
  int before = 0;
  {
    ShopWorld world(data.path().string(), ShopWorld::AtSandbox(sandbox, true));
    before = PaymentWorld::Tips();
    Purchaser::instance->MakeBuyProduct(1);
    world.h().StepFrames(2);
    ASSERT_TRUE(world.h().Press("DontDestroyOnLoad/DepositInfoUI/No_Main/Info/Channels/credit_card"));
    for (const auto& [field, text] : {std::pair<const char*, const char*>{"InputField_Number", "4000000000000077"},
                                      {"InputField_Date", "1230"},
                                      {"InputField_CVC", "737"},
                                      {"InputField_First", "Ann"},
                                      {"InputField_Last", "Lee"},
                                      {"InputField_Email", "ann@mail.com"}}) {
      ASSERT_TRUE(world.h().Press(std::string(PaymentWorld::kFields) + field));
      world.h().TypeText(text);
    }
    world.h().StepFrames(2);
    ASSERT_TRUE(world.h().Press(PaymentWorld::kConfirm));
    ASSERT_TRUE(world.StepUntil([] { return CreditCardUI::IsBrowserMode; }));
    order = CreditCardUI::Instance->launchCreditCardPayResponse->data.order_no;
    // The player pays in the browser; the game is closed before it hears of it.
    httplib::Client client(sandbox.Root());
    const auto paid = client.Post("/pay/page/" + order + "/pay");
    ASSERT_TRUE(paid);
    ASSERT_EQ(paid->status, 303);
  }
  ShopWorld again(data.path().string(), ShopWorld::AtSandbox(sandbox, true));
  ASSERT_TRUE(again.StepUntil([&] { return PaymentWorld::Tips() == before + 20; })) << PaymentWorld::DumpLog();
  EXPECT_TRUE(OrderJournal::Entries().empty());
  again.h().Background();
  again.h().Foreground();
  again.StepRealSeconds(0.5);
  EXPECT_EQ(PaymentWorld::Tips(), before + 20);
}

// Orders the server never made (a launch that did not arrive, a number it does not know) are
// closed at the next start with a line that says so, not asked about forever.
TEST(OrderJournal, OrdersTheServerDoesNotKnowAreClosed) {
  TempFolder data;
  SandboxProcess sandbox;
  {
    ShopWorld world(data.path().string(), ShopWorld::AtSandbox(sandbox, true));
    OrderJournal::Entry launch = EntryFor("");
    launch.app_order_id = "never-sent";
    ASSERT_TRUE(OrderJournal::Open(launch));
    ASSERT_TRUE(OrderJournal::Open(EntryFor("PC0000000000000000")));
  }
  Log::Clear();
  ShopWorld again(data.path().string(), ShopWorld::AtSandbox(sandbox, true));
  const int before = PaymentWorld::Tips();
  ASSERT_TRUE(again.StepUntil([] { return OrderJournal::Entries().empty(); })) << PaymentWorld::DumpLog();
  int closed = 0;
  int unreachable = 0;
  for (const std::string& line : Log::Recent()) {
    closed += line.find("the server has no such order, closed (error_code=4004)") != std::string::npos;
    unreachable += line.find("server unreachable") != std::string::npos;
  }
  EXPECT_EQ(closed, 2) << PaymentWorld::DumpLog();
  EXPECT_EQ(unreachable, 0) << PaymentWorld::DumpLog();
  EXPECT_EQ(PaymentWorld::Tips(), before);
}

// The shop's "Your purchases" lists every sent order with its pack, price, date, number and
// state, the newest first.
TEST(OrderJournal, TheShopListsThePurchasesNewestFirst) {
  ShopWorld world;
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  ASSERT_TRUE(OrderJournal::Open(EntryFor("PC1", now - 30)));
  OrderJournal::Settle("PC1", "PC1", kPaid);
  ASSERT_TRUE(OrderJournal::Open(EntryFor("PC2", now - 20)));
  OrderJournal::Settle("PC2", "PC2", kFailed);
  ASSERT_TRUE(OrderJournal::Open(EntryFor("PC3", now - 10)));
  OrderJournal::Settle("PC3", "PC3", kPaying);
  world.h().Press("MenuPanel/Card/Shop");
  ASSERT_TRUE(world.h().Press("MenuPanel/Shop/Card/History"));
  world.h().StepFrames(1);
  ASSERT_TRUE(world.Shown("MenuPanel/Shop/Purchases"));
  const auto text = [&](int row, const char* part) {
    const View* v = world.root().Find("MenuPanel/Shop/Purchases/Card/Row" + std::to_string(row) + "/" + part);
    return v && v->ActiveInHierarchy() ? v->GetComponent<Label>()->text() : std::string("(hidden)");
  };
  const struct {
    const char* order;
    const char* state;
  } rows[] = {{"PC3", "Waiting"}, {"PC2", "Failed"}, {"PC1", "Paid"}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(text(i, "Order"), rows[i].order);
    EXPECT_EQ(text(i, "State"), rows[i].state) << rows[i].order;
    EXPECT_EQ(text(i, "Pack"), "20 Remove Tips");
    EXPECT_EQ(text(i, "Amount"), "$5");
    EXPECT_EQ(text(i, "Date"), PaymentNotice::LocalTime(now - 30 + 10 * (2 - i)));
  }
  EXPECT_EQ(text(3, "Order"), "(hidden)");
  EXPECT_FALSE(world.Shown("MenuPanel/Shop/Purchases/Card/None"));
  // The back key closes the list, not the shop.
  world.h().BackKey();
  world.h().StepFrames(2);
  EXPECT_FALSE(world.Shown("MenuPanel/Shop/Purchases"));
  EXPECT_TRUE(world.Shown("MenuPanel/Shop"));
}

}  // namespace
}  // namespace qm::test
