#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "board_fixture.h"

namespace qm {
namespace {

constexpr float kEps = 1e-3f;

void ExpectNear(Vec2 actual, Vec2 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, kEps) << what;
  EXPECT_NEAR(actual.y, expected.y, kEps) << what;
}

struct LayoutCase {
  const char* name;
  Vec2 windowPx;
  float cellHeight;
  Vec2 offset;
  int columns;
  int rows;
  // Checked when the width is not 0.
  Vec2 boardSize;
  Vec2 zeroOdd;
  Vec2 zeroEven;
};

TEST(BoardLayout, SizesTheGridFromTheScreenLayout) {
  const LayoutCase cases[] = {
      // 1080 x 1920, cellHeight 100: 15 rows fit, 7 are used; 1036.8 / 86.6 gives 11 columns.
      {"portrait", {540, 960}, 100, {0, 0}, 11, 7, {952.6f, 750}, {-433.0f, -325}, {-433.0f, -275}},
      // The program's own screen design.
      {"scene design",
       {540, 960},
       kBoardCellHeight,
       kBoardOffset,
       7,
       7,
       {949.3f, 1165},
       {-389.7f, -487.5f},
       {-389.7f, -412.5f}},
      // The canvas keeps its design size in every window, so the board keeps its shape too.
      {"very tall", {540, 2000}, 100, {0, 0}, 11, 7, {952.6f, 750}, {-433.0f, -325}, {-433.0f, -275}},
      {"landscape", {1920, 1080}, 100, {0, 0}, 11, 7, {952.6f, 750}, {-433.0f, -325}, {-433.0f, -275}},
      {"small landscape",
       {480, 320},
       kBoardCellHeight,
       kBoardOffset,
       7,
       7,
       {949.3f, 1165},
       {-389.7f, -487.5f},
       {-389.7f, -412.5f}},
      // Columns have no cap.
      {"small cells", {540, 960}, 80, {30, 10}, 14, 7, {}, {}, {}},
      // Cells too big for two rows or columns: the board still gets the smallest workable size.
      {"too small", {540, 960}, 800, {0, 0}, 2, 2, {}, {}, {}},
  };
  for (const LayoutCase& c : cases) {
    test::BoardWorld world(c.windowPx);
    world.game->cellHeight = c.cellHeight;
    world.game->offset = c.offset;
    const Vec2 placed = world.game->view().LocalPosition();
    world.game->GameInit();
    EXPECT_EQ(world.game->cellSizeX, c.columns) << c.name;
    EXPECT_EQ(world.game->cellSizeY, c.rows) << c.name;
    EXPECT_NEAR(world.game->cellWidth, c.cellHeight * 0.866f, kEps) << c.name;
    ASSERT_EQ(world.game->dots.size(), static_cast<size_t>(c.columns)) << c.name;
    for (const auto& column : world.game->dots) EXPECT_EQ(column.size(), static_cast<size_t>(c.rows)) << c.name;
    EXPECT_EQ(world.FilledCells(), c.columns * c.rows) << c.name;
    // The board keeps the centre the screen design gave it.
    ExpectNear(world.game->view().LocalPosition(), placed, c.name);
    if (c.boardSize.x == 0) continue;
    ExpectNear(world.game->view().Size(), c.boardSize, c.name);
    ExpectNear(world.game->zeroOddPos, c.zeroOdd, c.name);
    ExpectNear(world.game->zeroEvenPos, c.zeroEven, c.name);
  }
}

TEST(BoardLayout, CellPositionsStaggerOddColumnsHalfARowUp) {
  test::BoardWorld world;
  world.game->cellHeight = 100;
  world.game->offset = {0, 0};
  world.game->GameInit();
  const Game& g = *world.game;
  ExpectNear(g.CellPosition(0, 0), {-433.0f, -325}, "bottom left");
  ExpectNear(g.CellPosition(1, 0), {-346.4f, -275}, "odd column, row 0");
  ExpectNear(g.CellPosition(10, 6), {433.0f, 275}, "top right");
  ExpectNear(g.CellPosition(3, 6), {-173.2f, 325}, "odd column top");
  // Every cell centre maps back to its cell, and so does any point well inside the cell.
  for (int c = 0; c < g.cellSizeX; ++c) {
    for (int r = 0; r < g.cellSizeY; ++r) {
      const Vec2 cell{static_cast<float>(c), static_cast<float>(r)};
      const Vec2 centre = g.CellPosition(cell);
      for (const Vec2 nudge : {Vec2{0, 0}, Vec2{0.4f, 0.4f}, Vec2{-0.4f, -0.4f}, Vec2{0.4f, -0.4f}}) {
        const Vec2 p{centre.x + nudge.x * g.cellWidth, centre.y + nudge.y * g.cellHeight};
        EXPECT_EQ(g.PointToCell(p), cell) << "cell " << c << "," << r << " nudge " << nudge.x << "," << nudge.y;
      }
    }
  }
  // The board's own rectangle ends half a cell beyond the outer centres.
  EXPECT_FALSE(g.IsOnBoard(g.PointToCell({-433.0f - 50, 0})));
  EXPECT_FALSE(g.IsOnBoard(g.PointToCell({0, 400})));
}

TEST(BoardLayout, HalfwayPointsGoToTheEvenNeighbour) {
  test::BoardWorld world;
  Game& g = *world.game;
  // Round numbers so that the quotients are exact halves.
  g.cellWidth = 100;
  g.cellHeight = 100;
  g.zeroOddPos = {0, 0};
  g.zeroEvenPos = {0, 50};
  struct Case {
    Vec2 point;
    Vec2 cell;
  };
  const Case cases[] = {
      {{50, 0}, {0, 0}},     // between columns 0 and 1
      {{150, 0}, {2, 0}},    // between columns 1 and 2
      {{250, 0}, {2, 0}},    // between columns 2 and 3
      {{-50, 0}, {0, 0}},    // between columns -1 and 0
      {{60, 0}, {1, 0}},     // past halfway
      {{0, 50}, {0, 0}},     // even column, between rows 0 and 1
      {{0, 150}, {0, 2}},    // even column, between rows 1 and 2
      {{100, 100}, {1, 0}},  // odd column (rows start at 50), between rows 0 and 1
      {{100, 200}, {1, 2}},  // odd column, between rows 1 and 2
      {{300, 349}, {3, 3}},
  };
  for (const Case& c : cases) EXPECT_EQ(g.PointToCell(c.point), c.cell) << "point " << c.point.x << "," << c.point.y;
}

TEST(BoardLayout, NeighboursFollowTheStaggeredColumns) {
  test::BoardWorld world;
  const Game& g = *world.game;
  struct Case {
    Vec2 cell;
    std::array<Vec2, 6> neighbours;  // in CheckArrow order
  };
  const Case cases[] = {
      {{2, 3}, {{{2, 4}, {3, 3}, {3, 2}, {2, 2}, {1, 2}, {1, 3}}}},
      {{3, 3}, {{{3, 4}, {4, 4}, {4, 3}, {3, 2}, {2, 3}, {2, 4}}}},
      // Off the board the rule is the same; callers check the bounds.
      {{0, 0}, {{{0, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}}}},
  };
  for (const Case& c : cases)
    for (int k = 0; k < 6; ++k)
      EXPECT_EQ(g.Neighbour(c.cell, k), c.neighbours[static_cast<size_t>(k)])
          << "cell " << c.cell.x << "," << c.cell.y << " direction " << k;
}

TEST(BoardLayout, NeighbourhoodIsSymmetricOnTheBoard) {
  test::BoardWorld world;
  world.game->GameInit();
  const Game& g = *world.game;
  // Adjacent cells sit one cell height apart, whichever the direction.
  for (int c = 0; c < g.cellSizeX; ++c) {
    for (int r = 0; r < g.cellSizeY; ++r) {
      const Vec2 cell{static_cast<float>(c), static_cast<float>(r)};
      for (int k = 0; k < 6; ++k) {
        const Vec2 n = g.Neighbour(cell, k);
        if (!g.IsOnBoard(n)) continue;
        EXPECT_EQ(g.Neighbour(n, (k + 3) % 6), cell);
        EXPECT_NEAR((g.CellPosition(n) - g.CellPosition(cell)).Magnitude(), g.cellHeight, 0.5f);
      }
    }
  }
}

TEST(BoardLayout, ANewLayoutReshapesTheGridAndASameOneKeepsIt) {
  test::BoardWorld world;
  world.StartSettled();
  const auto* grid = world.game->dots.data();
  world.game->GameInit();
  EXPECT_EQ(world.game->dots.data(), grid);
  // The window turns to landscape between two games: the canvas, and so the grid, stay.
  world.scene.SetScreenSize(1920, 1080);
  world.game->GameInit();
  EXPECT_EQ(world.game->dots.data(), grid);
  // Larger cells between two games give a smaller grid, filled anew.
  world.game->cellHeight = 200;
  world.game->GameInit();
  EXPECT_EQ(world.game->cellSizeY, 7);
  EXPECT_EQ(world.game->cellSizeX, 5);
  ASSERT_EQ(world.game->dots.size(), 5u);
  for (const auto& column : world.game->dots) EXPECT_EQ(column.size(), 7u);
  world.Seconds(2);
  EXPECT_EQ(world.FilledCells(), 35);
  EXPECT_EQ(static_cast<int>(world.ShownDots().size()), 35);
}

TEST(BoardLayout, MissingScreenDesignIsReportedAndLeavesTheBoardIdle) {
  test::BoardWorld world;
  world.game->dotTemplate = nullptr;
  world.game->GameInit();
  EXPECT_EQ(world.game->status, PLAYSTATUS::NONE);
  EXPECT_TRUE(world.game->dots.empty());
}

}  // namespace
}  // namespace qm
