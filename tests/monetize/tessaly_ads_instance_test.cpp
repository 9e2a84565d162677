#include "monetize/tessaly_ads_instance.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "board/ad_settings_link.h"
#include "board/dot.h"
#include "board/game.h"
#include "board/game_screen_link.h"
#include "engine/ui/view.h"
#include "monetize/ad_data.h"
#include "monetize/tessaly_native_instance.h"
#include "support/board_bot.h"
#include "support/game_harness.h"

namespace qm {
namespace {

GameHarness::Options Bare() {
  GameHarness::Options options;
  options.buildGame = false;
  return options;
}

TEST(AdDataTest, StartsWithTheShippedSettings) {
  const AdData d;
  EXPECT_FALSE(d.busyAd);
  EXPECT_FALSE(d.isReview);
  EXPECT_EQ(d.reviewTim, 1);
  EXPECT_EQ(d.ngsCount, 3);
  EXPECT_EQ(d.minNgsTim, 60);
  EXPECT_EQ(d.ngsTim, 240);
  EXPECT_FALSE(d.banner);
  EXPECT_EQ(d.rankScope, 0);
  EXPECT_EQ(d.gameAdLevel, 99999);
  EXPECT_EQ(d.randomPauseAd, -1);
  EXPECT_EQ(d.gameExtraLevel, 0);
  EXPECT_EQ(d.gameStartTipDeltaTime, 31);
  EXPECT_EQ(d.gameAddTipDeltaTime, 30);
  EXPECT_EQ(d.gameMaxTipDeltaTime, 180);
  EXPECT_FALSE(d.refreshDaily);
  EXPECT_FALSE(d.tipAv);
  // The board's own fallbacks are the same values.
  EXPECT_EQ(d.gameAdLevel, AdSettingsLink::kDefaultGameAdLevel);
  EXPECT_EQ(d.gameExtraLevel, AdSettingsLink::kDefaultGameExtraLevel);
}

TEST(TessalyAdsInstanceTest, TheFirstOneMadeWinsAndALaterCopyRemovesItself) {
  GameHarness world(Bare());
  View& root = world.scene().Root();
  const auto before = std::chrono::system_clock::now();
  auto& first = root.AddChild("Ads").AddComponent<TessalyAdsInstance>();
  EXPECT_TRUE(TessalyAdsInstance::alreadyCreate);
  EXPECT_TRUE(first.adData.isReview) << "set at start-up everywhere but iOS";
  EXPECT_EQ(first.ngsCount, 2);
  const double unix = std::chrono::duration<double>(before.time_since_epoch()).count();
  EXPECT_NEAR(first.ngsTim, unix, 300) << "a float holds Unix seconds only to a few minutes";
  first.adData.gameExtraLevel = 2;
  EXPECT_EQ(first.GameExtraLevel(), 2) << "the board reads the record through its link";
  EXPECT_EQ(first.GameAdLevel(), 99999);

  auto& second = root.AddChild("Ads2").AddComponent<TessalyAdsInstance>();
  auto& native = root.AddChild("Native").AddComponent<TessalyNativeInstance>();
  auto& native2 = root.AddChild("Native2").AddComponent<TessalyNativeInstance>();
  world.StepFrames(1);
  EXPECT_EQ(root.Find("Ads2"), nullptr);
  EXPECT_EQ(root.Find("Native2"), nullptr);
  EXPECT_NE(root.Find("Ads"), nullptr);
  EXPECT_NE(root.Find("Native"), nullptr);
  EXPECT_EQ(first.adData.gameExtraLevel, 2) << "the first keeps its settings";
  static_cast<void>(second);
  static_cast<void>(native);
  static_cast<void>(native2);

  // Gone with its world: the next world's first one wins again.
  root.Find("Ads")->Destroy();
  root.Find("Native")->Destroy();
  world.StepFrames(1);
  EXPECT_FALSE(TessalyAdsInstance::alreadyCreate);
  EXPECT_FALSE(TessalyNativeInstance::alreadyCreate);
}

// The game screen as the board sees it, counting the board's requests for its advertisement;
// linked in its place while it lives.
class CountingScreen final : public GameScreenLink {
 public:
  explicit CountingScreen(GameScreenLink& screen) : screen_(screen) { Link(this); }
  int requests = 0;

  void UpdateGuideHand(bool isShow, Vec2 newPos) override { screen_.UpdateGuideHand(isShow, newPos); }
  void PressGuideHand(float press) override { screen_.PressGuideHand(press); }
  void ShowMergeGain(Vec2 at, int64_t gain) override { screen_.ShowMergeGain(at, gain); }
  void GameFinish() override { screen_.GameFinish(); }
  void DelayNgs(float delay) override {
    ++requests;
    screen_.DelayNgs(delay);
  }
  void UpdateTipStatus1() override { screen_.UpdateTipStatus1(); }
  int64_t TargetScore() const override { return screen_.TargetScore(); }
  void SetTargetScore(int64_t score) override { screen_.SetTargetScore(score); }
  float EmptyTouchTime() const override { return screen_.EmptyTouchTime(); }
  void SetEmptyTouchTime(float seconds) override { screen_.SetEmptyTouchTime(seconds); }

 private:
  GameScreenLink& screen_;
};

// The board asks for its advertisement on reaching the record's gameAdLevel: never with the
// shipped 99999, at once with a low one.
TEST(TessalyAdsInstanceTest, TheBoardReadsTheAdLevelThroughTheRecord) {
  for (const int32_t adLevel : {99999, 4}) {
    SCOPED_TRACE(adLevel);
    GameHarness::Options options;
    options.guideStep = 4;
    options.seed = 5;
    GameHarness world(options);
    auto& ads = world.scene().Root().AddChild("Ads").AddComponent<TessalyAdsInstance>();
    ads.adData.gameAdLevel = adLevel;
    Game& game = world.game();
    world.StepFrames(1);
    ASSERT_EQ(AdSettingsLink::Linked(), &ads) << "the run's record links itself";
    ASSERT_NE(GameScreenLink::Linked(), nullptr);
    CountingScreen screen(*GameScreenLink::Linked());
    BoardBot bot(world);
    for (int i = 0; i < 60 && game.nowMaxLv < 5 && bot.Merge(); ++i) bot.Settle();
    ASSERT_GE(game.nowMaxLv, 5) << "the bot reached new levels";
    if (adLevel == 99999)
      EXPECT_EQ(screen.requests, 0);
    else
      EXPECT_GE(screen.requests, 1);
  }
}

}  // namespace
}  // namespace qm
