#include "monetize/tessaly_ads_instance.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "board/dot.h"
#include "board/game.h"
#include "board/game_screen_link.h"
#include "engine/ui/view.h"
#include "monetize/tessaly_native_instance.h"
#include "support/board_bot.h"
#include "support/game_harness.h"

namespace qm {
namespace {

TEST(TessalyAdsInstanceTest, TheFirstOneMadeWinsAndALaterCopyRemovesItself) {
  GameHarness world(GameHarness::Bare());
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

// A game past the tutorial on a fixed seed.
GameHarness::Options Playing() {
  GameHarness::Options options;
  options.guideStep = 4;
  options.seed = 5;
  return options;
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
// shipped record (as without one), soon with a low level.
TEST(TessalyAdsInstanceTest, TheBoardAsksForItsAdvertAtTheRecordsLevel) {
  const struct {
    const char* name;
    bool linked;
    std::optional<int32_t> adLevel;
    bool asks;
  } cases[] = {
      {"no record", false, std::nullopt, false},
      {"the shipped record", true, std::nullopt, false},
      {"a low ad level", true, 4, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameHarness world(Playing());
    TessalyAdsInstance* ads = nullptr;
    if (c.linked) ads = &world.scene().Root().AddChild("Ads").AddComponent<TessalyAdsInstance>();
    if (ads && c.adLevel) ads->adData.gameAdLevel = *c.adLevel;
    Game& game = world.game();
    world.StepFrames(1);
    ASSERT_EQ(AdSettingsLink::Linked(), ads) << "the record links itself";
    ASSERT_NE(GameScreenLink::Linked(), nullptr);
    CountingScreen screen(*GameScreenLink::Linked());
    BoardBot bot(world);
    for (int i = 0; i < 60 && game.nowMaxLv < 5 && bot.Merge(); ++i) bot.Settle();
    ASSERT_GE(game.nowMaxLv, 5) << "the bot reached new levels";
    EXPECT_EQ(screen.requests > 0, c.asks) << screen.requests;
  }
}

// Far into a game the spawn range, which the record's gameExtraLevel widens, bounds the new
// dots: the shipped record spawns what the board spawns without one, and one seed plays the same
// game either way.
TEST(TessalyAdsInstanceTest, TheShippedRecordSpawnsTheLevelsTheBoardSpawnsAlone) {
  std::vector<std::vector<int32_t>> boards;
  for (const bool linked : {false, true}) {
    SCOPED_TRACE(linked);
    GameHarness world(Playing());
    if (linked) world.scene().Root().AddChild("Ads").AddComponent<TessalyAdsInstance>();
    Game& game = world.game();
    BoardBot bot(world);
    ASSERT_TRUE(bot.Settle());
    ASSERT_EQ(AdSettingsLink::Linked() != nullptr, linked);
    game.nowMaxLv = 12;
    for (int i = 0; i < 10 && bot.Merge(); ++i) bot.Settle();
    EXPECT_TRUE(bot.problems().empty()) << bot.problems().front();
    std::vector<int32_t>& levels = boards.emplace_back();
    for (const auto& column : game.dots)
      for (const Dot* d : column) levels.push_back(d ? d->numberLevel : -1);
  }
  EXPECT_EQ(boards[0], boards[1]);
}

}  // namespace
}  // namespace qm
