#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/core/tween_runner.h"
#include "play_world.h"

namespace qm {
namespace {

using test::Placed;
using test::PlayWorld;
using Cells = BoardBot::Cells;

bool Pulsing(PlayWorld& world, ReplayAction::Cell c) {
  return world.harness.engine().tweens().Count(world.At(c)->view().Life()) > 0;
}

std::set<ReplayAction::Cell> PulsingCells(PlayWorld& world) {
  std::set<ReplayAction::Cell> cells;
  for (int32_t x = 0; x < world.game().cellSizeX; ++x)
    for (int32_t y = 0; y < world.game().cellSizeY; ++y)
      if (Pulsing(world, {x, y})) cells.insert({x, y});
  return cells;
}

TEST(BoardTips, LightPulsesExactlyTheDotsWithAnEqualNeighbourUntilTheNextMerge) {
  PlayWorld world;
  Game& g = world.game();
  const int32_t right = g.cellSizeX - 1;
  // A pair up a column, a pair across the stagger, a corner triple, and two equal dots apart.
  world.Lay({{0, {0, 0}},
             {0, {0, 1}},
             {1, {3, 2}},
             {1, {4, 3}},
             {2, {5, 5}},
             {2, {5, 6}},
             {2, {6, 6}},
             {5, {0, 6}},
             {5, {2, 6}}});
  ASSERT_EQ(right, 6);
  g.TipLight();
  EXPECT_EQ(g.tipStatus, TIPSTATUS::LIGHT);
  EXPECT_EQ(PulsingCells(world), (std::set<ReplayAction::Cell>{
                                     {0, 0}, {0, 1}, {3, 2}, {4, 3}, {5, 5}, {5, 6}, {6, 6}, {right, 0}, {right, 1}}));
  // The pulse repeats: still on long after one swing.
  world.harness.StepSeconds(1);
  EXPECT_TRUE(Pulsing(world, {0, 0}));
  // The merge (2 2 make a 4, no new highest level) ends it everywhere.
  world.Drag({{0, 0}, {0, 1}});
  EXPECT_EQ(g.tipStatus, TIPSTATUS::NONE);
  EXPECT_EQ(PulsingCells(world), std::set<ReplayAction::Cell>{});
  for (const auto& column : g.dots)
    for (const Dot* d : column) EXPECT_EQ(d->view().LocalScale().x, 1);

  // Where every dot has an equal neighbour, every dot pulses.
  world.Settle();
  for (const auto& column : g.dots)
    for (Dot* d : column) d->UpdateNumLevel(0);
  g.TipLight();
  EXPECT_EQ(PulsingCells(world).size(), static_cast<size_t>(g.cellSizeX * g.cellSizeY));
}

struct TapCase {
  const char* name;
  // Frames the pointer stays down; -1: pressed and released in one frame.
  int heldFrames;
  bool removes;
};

TEST(BoardTips, OnlyAQuickTapRemovesADotAndItSpendsOneRemoveTip) {
  const TapCase cases[] = {
      {"pressed and released in one frame", -1, true},
      {"held 0.1 s", 5, true},
      {"held 0.3 s", 17, false},
  };
  for (const TapCase& c : cases) {
    SCOPED_TRACE(c.name);
    PlayWorld world;
    Game& g = world.game();
    world.Lay({});
    const std::vector<int32_t> before = world.Levels();
    Dot* dot = world.At({2, 3});
    const int32_t level = dot->numberLevel;
    g.TipRemove();
    EXPECT_NE(world.harness.engine().tweens().Count(dot->view().Life()), 0u);
    world.sound.played.clear();
    if (c.heldFrames < 0) {
      world.harness.TapCell(2, 3);
    } else {
      const Vec2 px = world.harness.CellCenter(2, 3);
      world.harness.PointerDown(px);
      // A drag while the tip is on builds no chain.
      world.harness.PointerMove(world.harness.CellCenter(3, 3));
      world.harness.PointerMove(px);
      EXPECT_TRUE(g.linkLines.empty());
      world.harness.StepFrames(c.heldFrames - 2);
      world.harness.PointerUp(px);
    }
    EXPECT_EQ(world.screen.score, 0);
    if (!c.removes) {
      EXPECT_EQ(g.tipStatus, TIPSTATUS::REMOVE);
      EXPECT_EQ(world.At({2, 3}), dot);
      EXPECT_EQ(world.tips().tipRemoveCount(), 5);
      EXPECT_FALSE(g.undoDotList);
      EXPECT_EQ(world.sound.played, std::vector<std::string>{});
      EXPECT_EQ(world.Levels(), before);
      continue;
    }
    EXPECT_EQ(g.tipStatus, TIPSTATUS::NONE);
    EXPECT_NE(world.At({2, 3}), dot);
    EXPECT_EQ(world.tips().tipRemoveCount(), 4);
    EXPECT_EQ(world.screen.tipResets, 1);
    EXPECT_EQ(world.sound.played, std::vector<std::string>{"one-shot btn"});
    ASSERT_TRUE(g.undoDotList);
    ASSERT_EQ(g.undoDotList->size(), 1u);
    EXPECT_EQ(g.undoDotList->front().numberLevel, level);
    EXPECT_EQ(g.undoDotList->front().mPos, (Vec2{2, 3}));
    EXPECT_FALSE(g.undoDotTarget);
    EXPECT_EQ(g.undoScore, 0);
    // The tip is over for every dot: no more shaking.
    for (const auto& column : g.dots)
      for (const Dot* d : column) EXPECT_EQ(d->view().LocalEuler().z, 0);
    world.Settle();
    EXPECT_FALSE(dot->view().ActiveInHierarchy());
    world.bot->CheckBoard();

    // Undo brings the dot back in its cell, growing in place, and leaves the score alone.
    g.TipUndo();
    EXPECT_EQ(world.At({2, 3})->numberLevel, level);
    EXPECT_EQ(world.At({2, 3})->view().LocalScale().x, 0);
    EXPECT_EQ(world.tips().tipUndoCount(), 4);
    EXPECT_EQ(world.settings.countUpdates, 1);
    EXPECT_FALSE(g.undoDotList);
    world.Settle();
    world.harness.StepSeconds(0.5);
    EXPECT_EQ(world.At({2, 3})->view().LocalScale().x, 1);
    EXPECT_EQ(world.Levels(), before);
    EXPECT_EQ(world.screen.score, 0);
    world.bot->CheckBoard();
    EXPECT_EQ(world.bot->problems(), std::vector<std::string>{});
  }
}

struct UndoCase {
  const char* name;
  // The chain in drag order, its end last, with each dot's level.
  std::vector<Placed> chain;
  int64_t points;
};

TEST(BoardTips, UndoAfterAMergeBringsTheBoardBackAndTakesTheScoreBack) {
  const UndoCase cases[] = {
      {"along a row", {{0, {1, 3}}, {0, {2, 3}}, {1, {3, 3}}}, 8},
      // The end dot falls two cells in the refill and must be pushed back up.
      {"up a column", {{0, {3, 1}}, {0, {3, 2}}, {1, {3, 3}}}, 8},
      {"down a column", {{0, {3, 3}}, {0, {3, 2}}, {1, {3, 1}}}, 8},
      // Chained dots below and above the end dot in its column, and a column of its own.
      {"across columns around the end",
       {{0, {5, 1}}, {0, {5, 2}}, {1, {4, 2}}, {1, {4, 3}}, {2, {4, 4}}, {2, {5, 4}}, {2, {5, 3}}},
       36},
  };
  for (const UndoCase& c : cases) {
    SCOPED_TRACE(c.name);
    PlayWorld world;
    Game& g = world.game();
    world.Lay(c.chain);
    const std::vector<int32_t> before = world.Levels();
    Cells cells;
    for (const Placed& p : c.chain) cells.push_back(p.cell);
    world.Drag(cells);
    ASSERT_EQ(world.screen.score, c.points);
    ASSERT_TRUE(g.undoDotList);
    world.Settle();
    EXPECT_NE(world.Levels(), before);

    g.TipUndo();
    EXPECT_EQ(world.screen.score, 0);
    EXPECT_EQ(world.tips().tipUndoCount(), 4);
    EXPECT_EQ(world.settings.countUpdates, 1);
    EXPECT_FALSE(g.undoDotList);
    EXPECT_FALSE(g.undoDotTarget);
    EXPECT_EQ(g.undoScore, 0);
    // Every cell at once holds its old level; the views follow.
    EXPECT_EQ(world.Levels(), before);
    world.Settle();
    EXPECT_EQ(world.ShownDots(), static_cast<size_t>(g.cellSizeX * g.cellSizeY));
    world.bot->CheckBoard();

    // Nothing left to undo: a second undo changes nothing and spends nothing.
    g.TipUndo();
    world.Settle();
    EXPECT_EQ(world.Levels(), before);
    EXPECT_EQ(world.screen.score, 0);
    EXPECT_EQ(world.tips().tipUndoCount(), 4);
    EXPECT_EQ(world.settings.countUpdates, 1);
    EXPECT_EQ(world.bot->problems(), std::vector<std::string>{});
  }
}

TEST(BoardTips, ReviveDealsTheDotsHighestFirstAlongTheRowSnake) {
  PlayWorld world;
  Game& g = world.game();
  const int32_t columns = g.cellSizeX;
  const int32_t rows = g.cellSizeY;
  ASSERT_EQ(columns, 7);
  // A merge leaves an undo record behind.
  world.Lay({{0, {1, 3}}, {0, {2, 3}}});
  world.Drag({{1, 3}, {2, 3}});
  world.Settle();
  ASSERT_TRUE(g.undoDotList);
  // No equal neighbours anywhere: the game ends.
  world.Lay({{60, {columns - 1, 1}}});
  g.holdTouchTim = 0.001f;
  world.harness.StepSeconds(2);
  ASSERT_EQ(g.status, PLAYSTATUS::STOP);
  ASSERT_EQ(world.screen.finishes, 1);

  // 5, 3, 3, then four 2s close row 0; row 1 runs back from the right: three 1s, then 0s.
  std::vector<int32_t> sorted = {5, 3, 3, 2, 2, 2, 2, 1, 1, 1};
  sorted.resize(static_cast<size_t>(columns * rows), 0);
  std::vector<int32_t> shuffled = sorted;
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(3));
  for (int32_t x = 0; x < columns; ++x)
    for (int32_t y = 0; y < rows; ++y) world.At({x, y})->UpdateNumLevel(shuffled[static_cast<size_t>(x * rows + y)]);

  g.Revive();
  EXPECT_EQ(g.status, PLAYSTATUS::RUN);
  EXPECT_FLOAT_EQ(g.holdTouchTim, 0.2f);
  EXPECT_FALSE(g.undoDotList);
  EXPECT_EQ(world.At({0, 0})->numberLevel, 5);
  EXPECT_EQ(world.At({1, 0})->numberLevel, 3);
  EXPECT_EQ(world.At({2, 0})->numberLevel, 3);
  EXPECT_EQ(world.At({6, 1})->numberLevel, 1);
  EXPECT_EQ(world.At({4, 1})->numberLevel, 1);
  EXPECT_EQ(world.At({3, 1})->numberLevel, 0);
  for (int32_t y = 0; y < rows; ++y) {
    for (int32_t x = 0; x < columns; ++x) {
      const int32_t along = y % 2 == 0 ? x : columns - 1 - x;
      const Dot* d = world.At({x, y});
      EXPECT_EQ(d->numberLevel, sorted[static_cast<size_t>(y * columns + along)]) << x << ", " << y;
      EXPECT_EQ(d->mPos, (Vec2{static_cast<float>(x), static_cast<float>(y)}));
    }
  }
  // The dots glide to their new cells; the end check that follows finds moves.
  world.Settle();
  world.harness.StepSeconds(1);
  EXPECT_EQ(g.status, PLAYSTATUS::RUN);
  EXPECT_EQ(world.screen.finishes, 1);
  world.bot->CheckBoard();
  EXPECT_EQ(world.bot->problems(), std::vector<std::string>{});
}

}  // namespace
}  // namespace qm
