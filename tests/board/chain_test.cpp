#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/tween_runner.h"
#include "play_world.h"
#include "state/storage.h"

namespace qm {
namespace {

using test::Placed;
using test::PlayWorld;
using Cells = BoardBot::Cells;

struct ChainCase {
  const char* name;
  std::vector<Placed> layout;
  Cells drag;
  // The chain's length after the press and after each move.
  std::vector<size_t> lengths;
  // The chain merged at the release, its end last; empty: nothing merges.
  Cells merged;
  int32_t endLevel;
  int64_t points;
};

// Row 3 is the board's middle row; along a row every cell neighbours the next.
const ChainCase kChains[] = {
    {"2 2 4 8 make a 16",
     {{0, {1, 3}}, {0, {2, 3}}, {1, {3, 3}}, {2, {4, 3}}},
     {{1, 3}, {2, 3}, {3, 3}, {4, 3}},
     {1, 2, 3, 4},
     {{1, 3}, {2, 3}, {3, 3}, {4, 3}},
     3,
     16},
    {"4 4 4 make an 8 for 12 points",
     {{1, {1, 3}}, {1, {2, 3}}, {1, {3, 3}}},
     {{1, 3}, {2, 3}, {3, 3}},
     {1, 2, 3},
     {{1, 3}, {2, 3}, {3, 3}},
     2,
     12},
    {"2 2 2 round down to a 4",
     {{0, {1, 3}}, {0, {2, 3}}, {0, {3, 3}}},
     {{1, 3}, {2, 3}, {3, 3}},
     {1, 2, 3},
     {{1, 3}, {2, 3}, {3, 3}},
     1,
     6},
    {"a 4 after a 2 is refused: the second must equal the first",
     {{0, {1, 3}}, {1, {2, 3}}},
     {{1, 3}, {2, 3}},
     {1, 1},
     {},
     0,
     0},
    {"an equal dot that is no neighbour is refused", {{0, {1, 3}}, {0, {3, 3}}}, {{1, 3}, {3, 3}}, {1, 1}, {}, 0, 0},
    {"back over the second-to-last dot cuts the last one off",
     {{0, {1, 3}}, {0, {2, 3}}, {0, {3, 3}}},
     {{1, 3}, {2, 3}, {3, 3}, {2, 3}},
     {1, 2, 3, 2},
     {{1, 3}, {2, 3}},
     1,
     4},
    // (1, 4) and (0, 3) both neighbour (1, 3); after the cut only a 2 may follow the lone 2.
    {"back to the first dot: only its own level may follow",
     {{0, {1, 3}}, {0, {2, 3}}, {1, {1, 4}}, {0, {0, 3}}},
     {{1, 3}, {2, 3}, {1, 3}, {1, 4}, {0, 3}},
     {1, 2, 1, 1, 2},
     {{1, 3}, {0, 3}},
     1,
     4},
    {"a lone dot released changes nothing", {{0, {1, 3}}, {0, {2, 3}}}, {{1, 3}}, {1}, {}, 0, 0},
};

// A drag and the key cursor run the same chain logic of the board.
class BoardChainWay : public ::testing::TestWithParam<PlayWorld::Way> {};

TEST_P(BoardChainWay, TheChainRuleThroughTheTouchPath) {
  for (const ChainCase& c : kChains) {
    SCOPED_TRACE(c.name);
    PlayWorld world;
    Game& g = world.game();
    world.Lay(c.layout);
    const std::vector<int32_t> before = world.Levels();
    std::vector<Dot*> chained;
    for (const auto& cell : c.merged) chained.push_back(world.At(cell));
    std::vector<SimpleDot> record;
    for (size_t i = 0; i + 1 < c.merged.size(); ++i) record.emplace_back(chained[i]->numberLevel, chained[i]->mPos);

    EXPECT_EQ(world.Chain(GetParam(), c.drag), c.lengths);
    EXPECT_TRUE(g.linkLines.empty());
    EXPECT_EQ(world.screen.score, c.points);
    if (c.merged.empty()) {
      EXPECT_EQ(world.Levels(), before);
      EXPECT_TRUE(world.screen.gains.empty());
      EXPECT_FALSE(g.undoDotList);
      EXPECT_EQ(g.holdTouchTim, 0);
      continue;
    }
    // The end dot takes the value; the others fly onto it and leave the grid.
    Dot* end = chained.back();
    EXPECT_EQ(end->numberLevel, c.endLevel);
    EXPECT_EQ(world.At(c.merged.back()), end);
    for (size_t i = 0; i + 1 < chained.size(); ++i) {
      EXPECT_EQ(chained[i]->mvToTarget, &end->view());
      EXPECT_EQ(chained[i]->mPos, end->mPos);
      EXPECT_NE(world.At(c.merged[i]), chained[i]);
    }
    ASSERT_TRUE(g.undoDotList);
    ASSERT_EQ(g.undoDotList->size(), record.size());
    for (size_t i = 0; i < record.size(); ++i) {
      EXPECT_EQ((*g.undoDotList)[i].numberLevel, record[i].numberLevel);
      EXPECT_EQ((*g.undoDotList)[i].mPos, record[i].mPos);
    }
    ASSERT_TRUE(g.undoDotTarget);
    EXPECT_EQ(g.undoDotTarget->numberLevel,
              before[static_cast<size_t>(c.merged.back()[0] * g.cellSizeY + c.merged.back()[1])]);
    EXPECT_EQ(g.undoDotTarget->mPos, end->mPos);
    EXPECT_EQ(g.undoScore, -c.points);
    EXPECT_GT(g.holdTouchTim, 0.1f);
    // The gain shows once, where the chain merged; the merged dot pops once and is back to its
    // size before the next move could start.
    ASSERT_EQ(world.screen.gains.size(), 1u);
    EXPECT_EQ(world.screen.gains[0].gain, c.points);
    const Vec2 endCell{static_cast<float>(c.merged.back()[0]), static_cast<float>(c.merged.back()[1])};
    EXPECT_EQ(world.screen.gains[0].at, g.CellPosition(endCell));
    world.harness.StepSeconds(0.1);
    EXPECT_GT(end->view().LocalScale().x, 1.05f);
    world.harness.StepSeconds(Dot::kPopTime);
    EXPECT_FLOAT_EQ(end->view().LocalScale().x, 1);
    world.Settle();
    for (size_t i = 0; i + 1 < chained.size(); ++i) EXPECT_FALSE(chained[i]->view().ActiveInHierarchy());
    EXPECT_EQ(world.ShownDots(), static_cast<size_t>(g.cellSizeX * g.cellSizeY));
    world.bot->CheckBoard();
    EXPECT_EQ(world.bot->problems(), std::vector<std::string>{});
  }
}

TEST_P(BoardChainWay, ChainStepsPlayTheirEffectsAndTheMergeItsOwn) {
  PlayWorld world;
  world.Lay({{0, {0, 3}}, {0, {1, 3}}, {0, {2, 3}}, {0, {3, 3}}, {0, {4, 3}}, {0, {5, 3}}});
  world.sound.played.clear();
  world.Chain(GetParam(), {{0, 3}, {1, 3}, {2, 3}, {3, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}});
  // Six 2s: 12 makes an 8 (level 2), below the start's highest level 3: no "newlevel".
  EXPECT_EQ(world.sound.played, (std::vector<std::string>{"p1", "p3", "p4", "p5", "p4", "p5", "p6", "p7", "pageflip"}));
  EXPECT_EQ(world.screen.score, 12);
}

INSTANTIATE_TEST_SUITE_P(Ways, BoardChainWay, ::testing::Values(PlayWorld::Way::Drag, PlayWorld::Way::Keys),
                         [](const ::testing::TestParamInfo<PlayWorld::Way>& way) {
                           return way.param == PlayWorld::Way::Drag ? std::string("Drag") : std::string("Keys");
                         });

TEST(BoardChain, ADragCatchesADotOnlyNearItsCentre) {
  // 0.2 cellWidth squared around the centre: a little under 0.4472 cellWidth away.
  for (const float share : {0.0f, 0.3f, 0.44f, 0.45f}) {
    SCOPED_TRACE(share);
    PlayWorld world;
    Game& g = world.game();
    world.Lay({{0, {1, 3}}, {0, {2, 3}}});
    world.harness.PointerDown(world.harness.CellCenter(1, 3));
    // Straight up from the centre of (2, 3): still inside its cell.
    const Vec2 p = g.CellPosition(2, 3) + Vec2{0, share * g.cellWidth};
    ASSERT_EQ(g.PointToCell(p), (Vec2{2, 3}));
    world.harness.PointerMove(world.ToScreen(p));
    EXPECT_EQ(g.linkLines.size(), share < 0.447f ? 2u : 1u);
    // The loose end follows the finger either way.
    EXPECT_LT((g.linkLines.back()->targetPos - p).SqrMagnitude(), 1.0f);
    world.harness.PointerUp(world.ToScreen(p));
  }
}

struct AdCase {
  int32_t adLevel;
  // Each merge joins two dots of this level, one after the other.
  std::vector<int32_t> pairs;
  // DelayNgs calls after each merge, in all.
  std::vector<size_t> calls;
};

TEST(BoardChain, ANewHighestLevelAtTheAdLevelAsksForTheAdvertisement) {
  const AdCase cases[] = {
      {4, {3, 3}, {1, 1}},  // 32 is new at the ad level; a second 32 is not new
      {4, {3, 4}, {1, 2}},  // every new highest level at or above it asks again
      {5, {3, 4}, {0, 1}},  // new, but below the ad level
      {4, {2}, {0}},        // 16 is level 3, not above the start's highest
  };
  for (const AdCase& c : cases) {
    SCOPED_TRACE("ad level " + std::to_string(c.adLevel));
    PlayWorld::Options options;
    options.adLevel = c.adLevel;
    PlayWorld world(options);
    Game& g = world.game();
    for (size_t i = 0; i < c.pairs.size(); ++i) {
      world.Lay({{c.pairs[i], {2, 3}}, {c.pairs[i], {3, 3}}});
      const int32_t highest = g.nowMaxLv;
      world.sound.played.clear();
      world.Drag({{2, 3}, {3, 3}});
      const bool isNew = c.pairs[i] + 1 > highest;
      EXPECT_EQ(g.nowMaxLv, std::max(highest, c.pairs[i] + 1));
      EXPECT_EQ(std::count(world.sound.played.begin(), world.sound.played.end(), "newlevel"), isNew ? 1 : 0);
      // The merged dot pops once, further when its level is a new highest.
      EXPECT_GT(world.harness.engine().tweens().Count(world.At({3, 3})->view().Life()), 0);
      world.harness.StepSeconds(Dot::kPopTime * 0.4);
      EXPECT_EQ(world.At({3, 3})->view().LocalScale().x > 1.25f, isNew);
      EXPECT_EQ(world.screen.adDelays.size(), c.calls[i]) << "merge " << i;
      world.Settle();
    }
    for (const float delay : world.screen.adDelays) EXPECT_FLOAT_EQ(delay, 0.36f);
  }
}

// The tutorial's dots in the order the guide hand visits them.
Cells GuideCells(const Game& g) {
  Cells cells;
  for (const Dot* d : g.guideDot) cells.push_back({static_cast<int32_t>(d->mPos.x), static_cast<int32_t>(d->mPos.y)});
  return cells;
}

TEST(BoardTutorialPlay, FourStepsThroughTouchesThenNormalPlay) {
  PlayWorld::Options options;
  options.guideStep = 0;
  PlayWorld world(options);
  Game& g = world.game();
  GameUser& user = world.harness.session().user();
  ASSERT_TRUE(g.isGuide);
  EXPECT_EQ(Storage::ReadConfig(Storage::TypeUseInfo, ""), "");

  // A lone dot pressed hides the hand; let go, the hand comes back.
  const Cells first = GuideCells(g);
  world.harness.PointerDown(world.harness.CellCenter(first[0][0], first[0][1]));
  EXPECT_FALSE(g.needGuideHand);
  EXPECT_FALSE(world.screen.handShown);
  world.harness.PointerUp(world.harness.CellCenter(first[0][0], first[0][1]));
  EXPECT_TRUE(g.needGuideHand);
  world.harness.StepFrames(2);
  EXPECT_TRUE(world.screen.handShown);

  const size_t sizes[] = {2, 3, 4, 5};
  for (int32_t step = 0; step < 4; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    world.Settle();
    ASSERT_EQ(user.guideStep, step);
    const Cells chain = GuideCells(g);
    ASSERT_EQ(chain.size(), sizes[step]);
    world.sound.played.clear();
    world.Drag(chain);
    EXPECT_EQ(user.guideStep, step + 1);
    EXPECT_FALSE(g.undoDotList);
    if (step < 3) {
      // No score and no refill; the next layout follows a second later.
      EXPECT_EQ(world.screen.score, 0);
      EXPECT_TRUE(g.isGuide);
      EXPECT_TRUE(g.IsInvoking("GuideFill"));
      EXPECT_EQ(std::count(world.sound.played.begin(), world.sound.played.end(), "pageflip_more"), 0);
    }
  }
  // The last merge (2 2 2 4 8) ends the tutorial, saves the record, scores and refills.
  EXPECT_FALSE(g.isGuide);
  EXPECT_FALSE(g.needGuideHand);
  EXPECT_FALSE(world.screen.handShown);
  EXPECT_EQ(world.screen.score, 18);
  EXPECT_EQ(std::count(world.sound.played.begin(), world.sound.played.end(), "pageflip_more"), 1);
  EXPECT_NE(Storage::ReadConfig(Storage::TypeUseInfo, "").find("\"guideStep\":4"), std::string::npos);
  world.Settle();
  world.bot->CheckBoard();
  // From here on merges score and can be undone.
  ASSERT_TRUE(world.bot->Merge());
  EXPECT_GT(world.screen.score, 18);
  EXPECT_TRUE(g.undoDotList);
  world.Settle();
  world.bot->CheckBoard();
  EXPECT_EQ(world.bot->problems(), std::vector<std::string>{});
}

}  // namespace
}  // namespace qm
