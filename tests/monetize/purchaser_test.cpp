/*
 * Covers tip packs from the catalogue to the player's stock. The plain tests check the pack table,
 * its lookup and the toast texts without a world. The scene tests build a ShopWorld first, because
 * the stock, the payment callbacks and the screens are reached through static instances. There a
 * pack button fills a Commodity for the deposit screen, and the tests call the success or failure
 * callback themselves in place of a payment. The last group earns a tip from a rewarded video
 * instead.
 */
#include "monetize/purchaser.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/services/ad_service.h"
#include "engine/services/house_ads.h"
#include "engine/ui/label.h"
#include "engine/ui/toast.h"
#include "monetize/function_define.h"
#include "monetize/shop_world.h"
#include "payment/credit_card_ui.h"
#include "payment/deposit_info_ui.h"
#include "payment/payment_notice.h"
#include "screens/text/language.h"
#include "screens/text/localization.h"
#include "state/reward_scriptable_object.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

using test::ShopWorld;

struct Stock {
  int remove = 0;
  int light = 0;
  int undo = 0;
  // Comparing all three counts at once also catches a grant that lands on the wrong kind of tip.
  bool operator==(const Stock&) const = default;
};

// Copies the counts out of the live singleton, so a stock read before a purchase keeps its old
// values for the comparison afterwards. The instance must exist by then.
Stock ReadStock() {
  const RewardScriptableObject& tips = *RewardScriptableObject::instance;
  return {tips.tipRemoveCount(), tips.tipLightCount(), tips.tipUndoCount()};
}

// Lets a test see that one tip was added without knowing which kind received it.
int Total(const Stock& s) { return s.remove + s.light + s.undo; }

// Sets the id alone, which is enough for a grant: the pack's kind and count are looked up by id,
// and the other fields keep their defaults.
Commodity CommodityWithId(int32_t id) {
  Commodity c;
  c.id = id;
  return c;
}

TEST(Purchaser, TheCatalogueHoldsTheNinePacksInOrder) {
  // The productType decides the kind of tip: product_1 is Remove, product_2 is Hint (the light
  // count) and product_3 is Undo, repeating in each row of three.
  const std::vector<Purchaser::ProductData> expected = {
      {1, 5.0, 20, "product_1"},     {2, 10.0, 20, "product_2"},    {3, 20.0, 20, "product_3"},
      {4, 50.0, 200, "product_1"},   {5, 100.0, 200, "product_2"},  {6, 200.0, 200, "product_3"},
      {7, 500.0, 2000, "product_1"}, {8, 500.0, 1000, "product_2"}, {9, 500.0, 500, "product_3"},
  };
  const auto& list = Purchaser::productDataList();
  // A wrong size must end the test here, since the loop runs to the list's size and indexes
  // expected with it.
  ASSERT_EQ(list.size(), expected.size());
  for (size_t i = 0; i < list.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(list[i].index, expected[i].index);
    EXPECT_EQ(list[i].amount, expected[i].amount);
    EXPECT_EQ(list[i].count, expected[i].count);
    EXPECT_EQ(list[i].productType, expected[i].productType);
  }
}

TEST(Purchaser, LookupFindsEachPackAndFallsBackToTheFirst) {
  for (int32_t index = 1; index <= 9; ++index) EXPECT_EQ(Purchaser::GetProductDataByIndex(index).index, index);
  // 0 and 10 lie just outside the valid range of 1 to 9; the int extremes would expose index
  // arithmetic that wraps.
  for (const int32_t missing : {0, 10, -1, INT_MIN, INT_MAX}) {
    const Purchaser::ProductData entry = Purchaser::GetProductDataByIndex(missing);
    EXPECT_EQ(entry.index, 1) << missing;
    EXPECT_EQ(entry.count, 20) << missing;
    EXPECT_EQ(entry.productType, "product_1") << missing;
  }
}

TEST(Purchaser, ToastTextsNameTheCountAndTheKind) {
  EXPECT_EQ(Purchaser::SuccessText(Purchaser::GetProductDataByIndex(1)), "Successful purchase 20 Remove Tip!");
  EXPECT_EQ(Purchaser::SuccessText(Purchaser::GetProductDataByIndex(7)), "Successful purchase 2000 Remove Tip!");
  EXPECT_EQ(Purchaser::SuccessText(Purchaser::GetProductDataByIndex(8)), "Successful purchase 1000 Hint Tip!");
  EXPECT_EQ(Purchaser::SuccessText(Purchaser::GetProductDataByIndex(6)), "Successful purchase 200 Undo Tip!");
}

// The receipt of a granted order, in the player's language; without an order, the plain toast.
TEST(PurchaserScene, TheReceiptNamesThePackThePriceAndTheOrder) {
  ShopWorld world;
  const Purchaser::ProductData pack = Purchaser::GetProductDataByIndex(5);
  // Pack 5 costs 100 and holds 200 of product_2, which gives the price, the count and the word
  // Hint.
  EXPECT_EQ(Purchaser::ReceiptText(pack, "PC42"), "Paid $100 for 200 Hint Tips. Order PC42");
  EXPECT_EQ(Purchaser::ReceiptText(pack, ""), "Successful purchase 200 Hint Tip!");
  Localization::SetLanguage(Language::Russian);
  EXPECT_EQ(Purchaser::ReceiptText(pack, "PC42"), "Оплачено $100 за 200 подсказок «Подсказка». Заказ PC42");
  // The language is static state, so it is put back for the tests that expect English. A failed
  // EXPECT does not leave the test, so this line still runs.
  Localization::SetLanguage(Language::English);
}

TEST(PurchaserScene, APackButtonOpensTheDepositScreenWithThePacksCommodity) {
  ShopWorld world;
  world.BuyFromMenu(7);
  ASSERT_TRUE(world.Shown(ShopWorld::kDeposit));
  // Pack 7 is the entry with amount 500, count 2000 and product_1. Its index arrives as both id
  // and posision, and its count as the value in extra_items.
  const Commodity& c = DepositInfoUI::Instance->commodity;
  EXPECT_EQ(c.id, 7);
  EXPECT_EQ(c.amount, 500.0);
  EXPECT_EQ(c.extra_items, (std::map<std::string, double>{{"2", 2000.0}}));
  EXPECT_EQ(c.posision, 7);
  EXPECT_EQ(c.productId, "product_1");
  EXPECT_EQ(c.type, 0);
  EXPECT_FALSE(c.first_buy.has_value());
  EXPECT_EQ(c.extra_recommend, 0);
  // The shop stays under the deposit screen.
  EXPECT_TRUE(world.Shown(ShopWorld::kMenuShop));
}

TEST(PurchaserScene, ASuccessGrantsThePackOnceShowsTheToastAndTheStockSurvivesARestart) {
  TempFolder data;
  Stock granted;
  {
    // The inner scope destroys this world before the second one opens the same data folder, which
    // is what makes the second a restart.
    ShopWorld world(data.path().string());
    const Stock before = ReadStock();
    world.BuyFromMenu(7);
    // Passes the commodity that the button press built, so the grant runs on the data the deposit
    // screen really holds.
    FunctionDefine::Instance->OnChargeSucc(DepositInfoUI::Instance->commodity);
    granted = ReadStock();
    EXPECT_EQ(granted, (Stock{before.remove + 2000, before.light, before.undo}));
    ASSERT_NE(Toast::Main(), nullptr);
    EXPECT_EQ(Toast::Main()->CurrentText(), "Successful purchase 2000 Remove Tip!");
    world.h().StepFrames(2);
    EXPECT_FALSE(world.Shown(ShopWorld::kMenuShop));
    // The counters on screen follow at once.
    EXPECT_EQ(ReadStock(), granted);
  }
  ShopWorld again(data.path().string());
  // Equality, rather than a minimum, also shows that a restart does not grant the pack again.
  EXPECT_EQ(ReadStock(), granted);
}

TEST(PurchaserScene, EverySuccessGrantsAndAnUnknownPackGrantsTheFirst) {
  ShopWorld world;
  const Stock before = ReadStock();
  // Two successes with the same id count as two purchases: pack 8 holds 1000 hints, so the light
  // count rises by 2000.
  FunctionDefine::Instance->OnChargeSucc(CommodityWithId(8));
  FunctionDefine::Instance->OnChargeSucc(CommodityWithId(8));
  EXPECT_EQ(ReadStock(), (Stock{before.remove, before.light + 2000, before.undo}));
  // No pack has the id 42, so the lookup falls back to pack 1 and adds its 20 Remove tips.
  FunctionDefine::Instance->OnChargeSucc(CommodityWithId(42));
  EXPECT_EQ(ReadStock(), (Stock{before.remove + 20, before.light + 2000, before.undo}));
}

TEST(PurchaserScene, APackAddedToAStockNearTheLimitStopsAtTheLimit) {
  ShopWorld world;
  // This leaves room for 647 more. Pack 8 adds 1000, and the sum 2147484000 would pass the int
  // maximum by 353, so the count must stop at 2147483647. The second purchase starts from the
  // limit itself.
  RewardScriptableObject::instance->SetTipLightCount(2147483000);
  FunctionDefine::Instance->OnChargeSucc(CommodityWithId(8));
  EXPECT_EQ(ReadStock().light, 2147483647);
  FunctionDefine::Instance->OnChargeSucc(CommodityWithId(8));
  EXPECT_EQ(ReadStock().light, 2147483647);
}

// A build without a shop server: the packs say so, and a press explains it instead of opening a
// payment screen.
TEST(PurchaserScene, WithoutAServerThePacksAreUnavailableAndOpenNoPaymentScreen) {
  const std::string pack = std::string(ShopWorld::kMenuShop) + "/Card/Content/Pack1";
  {
    // With a server the pack shows its price.
    ShopWorld open;
    open.h().Press("MenuPanel/Card/Shop");
    EXPECT_EQ(open.root().Find(pack + "/Price/Value")->GetComponent<Label>()->text(), "$5");
  }
  // The empty second argument replaces the default WithServer(), so no server root is set. The
  // world with a server has already been destroyed at the end of its scope.
  ShopWorld world({}, {});
  world.h().Press("MenuPanel/Card/Shop");
  const View* price = world.root().Find(pack + "/Price/Value");
  ASSERT_NE(price, nullptr);
  EXPECT_EQ(price->GetComponent<Label>()->text(), "Unavailable");
  world.h().Press(pack);
  world.h().StepFrames(2);
  EXPECT_FALSE(world.Shown(ShopWorld::kDeposit));
  EXPECT_FALSE(world.Shown("DontDestroyOnLoad/CreditCardUI"));
  ASSERT_TRUE(world.Shown("DontDestroyOnLoad/PaymentNotice"));
  EXPECT_EQ(PaymentNotice::Instance->shown, PaymentNotice::Kind::NoServer);
  EXPECT_EQ(PaymentNotice::Instance->title->text(), "Shop unavailable");
  // No other road opens a payment screen either: the deposit screen shown directly, its card
  // channel pressed (as a replay does), the card form shown directly.
  PaymentNotice::Instance->Hide();
  const Commodity stray;
  DepositInfoUI::Instance->Show(stray);
  DepositInfoUI::Instance->OnCharge(DepositInfoUI::channel_key_credit_card);
  CreditCardUI::Instance->Show(stray);
  world.h().StepFrames(2);
  EXPECT_FALSE(world.Shown(ShopWorld::kDeposit));
  EXPECT_FALSE(world.Shown("DontDestroyOnLoad/CreditCardUI"));
  EXPECT_TRUE(world.Shown("DontDestroyOnLoad/PaymentNotice"));
  // A pack the texts have no sentence for shows its price, not a key.
  Commodity unnamed;
  unnamed.amount = 5;
  EXPECT_EQ(CreditCardUI::AmountText(unnamed), "$5");
}

// The shop shows the stock of each tip, and follows it while open.
TEST(PurchaserScene, TheShopShowsTheStockOfEachTip) {
  ShopWorld world;
  RewardScriptableObject::instance->SetTipRemoveCount(3);
  RewardScriptableObject::instance->SetTipLightCount(0);
  RewardScriptableObject::instance->SetTipUndoCount(12);
  world.h().Press("MenuPanel/Card/Shop");
  world.h().StepFrames(1);
  // Finds the label anew on each call, so it reads the text shown at that moment. The row named
  // Hint shows the light count.
  const auto stock = [&](const char* row) {
    return world.root()
        .Find(std::string(ShopWorld::kMenuShop) + "/Card/" + row + "/Stock")
        ->GetComponent<Label>()
        ->text();
  };
  EXPECT_EQ(stock("Remove"), "You have 3");
  EXPECT_EQ(stock("Hint"), "You have 0");
  EXPECT_EQ(stock("Undo"), "You have 12");
  // A rewarded tip while the shop is open.
  RewardScriptableObject::instance->SetTipLightCount(1);
  // The label follows the stock as frames pass, so one frame must run before it is read.
  world.h().StepFrames(1);
  EXPECT_EQ(stock("Hint"), "You have 1");
  // A purchase closes the shop; it shows the new stock when it opens again.
  FunctionDefine::Instance->OnChargeSucc(CommodityWithId(2));
  world.h().StepFrames(2);
  world.h().Press("MenuPanel/Card/Shop");
  world.h().StepFrames(1);
  // The one rewarded hint plus the 20 of pack 2 makes 21.
  EXPECT_EQ(stock("Hint"), "You have 21");
}

TEST(PurchaserScene, AFailureGrantsNothingAndLeavesTheShopOpen) {
  ShopWorld world;
  const Stock before = ReadStock();
  world.BuyFromMenu(3);
  FunctionDefine::Instance->OnChargeFailed(DepositInfoUI::Instance->commodity, 7, "declined", true);
  world.h().StepFrames(2);
  EXPECT_EQ(ReadStock(), before);
  // Both screens stay open after a failure, whereas a success closes the shop.
  EXPECT_TRUE(world.Shown(ShopWorld::kMenuShop));
  EXPECT_TRUE(world.Shown(ShopWorld::kDeposit));
}

// The shop's rewarded video on the house ads, with a short countdown.
class RewardedShop : public ::testing::Test {
 protected:
  // Leaves each test with a rewarded video on screen and the stock from before it in `before`. The
  // stock is read ahead of the press, so a grant from the video cannot slip into it. A fatal
  // failure here keeps the test body from running.
  void SetUp() override {
    // The cast gives null if the main ad service is missing or is not HouseAds, and the next check
    // stops before it is used.
    ads = dynamic_cast<HouseAds*>(AdService::Main());
    ASSERT_NE(ads, nullptr);
    // Must be set before the video opens, so that the short countdown applies to it.
    ads->rewardSeconds = 1;
    if (!ads->IsRewardedVideoAvailable()) ads->LoadRewardedVideo();
    // Loading may take several frames, so this allows up to ten seconds of real time.
    ASSERT_TRUE(world.StepUntil([this] { return ads->IsRewardedVideoAvailable(); }, 10));
    world.h().Press("MenuPanel/Card/Shop");
    before = ReadStock();
    ASSERT_TRUE(world.h().Press(std::string(ShopWorld::kMenuShop) + "/Card/Video"));
    ASSERT_TRUE(world.Shown("DontDestroyOnLoad/Ads/Rewarded"));
  }
  // Closes the video at whatever point it has reached; the time a test lets pass beforehand
  // decides whether a tip is due. The frames afterwards let the outcome reach the stock and the
  // screens.
  void CloseVideo() {
    world.h().Press(std::string("DontDestroyOnLoad/Ads/") + HouseAds::kRewardedClosePath);
    world.h().StepFrames(3);
  }

  // Built with the fixture, before SetUp runs, so the ad service and the menu exist when SetUp
  // looks for them.
  ShopWorld world;
  HouseAds* ads = nullptr;
  Stock before;
};

TEST_F(RewardedShop, AVideoWatchedToTheEndGrantsOneTip) {
  // 1.5 s outlasts the one-second countdown chosen in SetUp.
  world.StepRealSeconds(1.5);
  CloseVideo();
  const Stock after = ReadStock();
  // The test does not fix the kind of tip. A total one higher, with no count lower than before,
  // means exactly one kind rose by one.
  EXPECT_EQ(Total(after), Total(before) + 1);
  EXPECT_GE(after.remove, before.remove);
  EXPECT_GE(after.light, before.light);
  EXPECT_GE(after.undo, before.undo);
  EXPECT_TRUE(world.Shown("RewardPopup"));
  EXPECT_FALSE(world.Shown(ShopWorld::kMenuShop));
}

TEST_F(RewardedShop, AVideoClosedEarlyGrantsNothing) {
  // Closes at once, with no wait for the one-second countdown, so the video counts as unfinished.
  CloseVideo();
  EXPECT_EQ(ReadStock(), before);
  EXPECT_FALSE(world.Shown("RewardPopup"));
  EXPECT_TRUE(world.Shown(ShopWorld::kMenuShop));
}

}  // namespace
}  // namespace qm
