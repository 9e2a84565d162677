#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board_fixture.h"
#include "engine/core/log.h"
#include "fixed_ad_settings.h"
#include "recording_sound.h"

namespace qm {
namespace {

struct PlacedDot {
  int level;
  int x;
  int y;
  bool operator==(const PlacedDot&) const = default;
};

using test::FixedAdSettings;
using test::RecordingSound;

std::vector<int> Levels(const Game& g) {
  std::vector<int> levels;
  for (const auto& column : g.dots)
    for (const Dot* d : column) levels.push_back(d ? d->numberLevel : -1);
  return levels;
}

TEST(BoardFill, FirstFillDropsDotsInColumnStacksAndLocksInput) {
  test::BoardWorld world;
  world.game->GameInit();
  Game& g = *world.game;
  EXPECT_EQ(g.status, PLAYSTATUS::RUN);
  EXPECT_FALSE(g.isGuide);
  EXPECT_EQ(g.nowMaxLv, 3);
  // Seven fills per column, the last starting 0.6 s in, and a little more.
  EXPECT_NEAR(g.holdTouchTim, 0.82f, 1e-4f);
  for (int x = 0; x < g.cellSizeX; ++x) {
    for (int y = 0; y < g.cellSizeY; ++y) {
      const Dot* d = g.dots[x][y];
      ASSERT_NE(d, nullptr);
      EXPECT_EQ(d->mPos, (Vec2{static_cast<float>(x), static_cast<float>(y)}));
      EXPECT_NEAR(d->waitTim, 0.1f * y, 1e-5f);
      // New dots queue above the board: row y starts y + 2 rows above the top row.
      EXPECT_EQ(d->view().LocalPosition(),
                g.CellPosition(static_cast<float>(x), static_cast<float>(g.cellSizeY + 1 + y)));
      EXPECT_GE(d->numberLevel, 0);
      EXPECT_LT(d->numberLevel, 3);
    }
  }
  // The lock counts down with the frames.
  world.Seconds(0.5f);
  EXPECT_NEAR(g.holdTouchTim, 0.32f, 0.01f);
  world.Seconds(0.4f);
  EXPECT_EQ(g.holdTouchTim, 0);
  world.Seconds(1.5f);
  for (const auto& column : g.dots)
    for (const Dot* d : column) EXPECT_EQ(d->view().LocalPosition(), g.CellPosition(d->mPos));
}

TEST(BoardFill, RefillDropsTheColumnsIntoTheirHoles) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> holes;
    float lock;
    // Per changed column: its first hole's row and the number of fills.
    std::vector<std::array<int, 3>> columns;  // x, lowest hole, fills
  };
  const Case cases[] = {
      {"bottom of a full column", {{3, 0}}, 0.82f, {{3, 0, 7}}},
      {"two columns", {{1, 2}, {1, 3}, {4, 6}}, 0.62f, {{1, 2, 5}, {4, 6, 1}}},
      {"full board", {}, 0.12f, {}},
  };
  for (const Case& c : cases) {
    test::BoardWorld world;
    world.StartSettled();
    Game& g = *world.game;
    const auto before = g.dots;
    for (auto [x, y] : c.holes) {
      g.dots[x][y]->Clear(false);
      g.dots[x][y] = nullptr;
    }
    ASSERT_EQ(g.holdTouchTim, 0) << c.name;
    g.FillDots(false);
    EXPECT_NEAR(g.holdTouchTim, c.lock, 1e-4f) << c.name;
    for (int x = 0; x < g.cellSizeX; ++x) {
      const auto changed =
          std::find_if(c.columns.begin(), c.columns.end(), [&](const auto& col) { return col[0] == x; });
      const int lowest = changed == c.columns.end() ? g.cellSizeY : (*changed)[1];
      const int fills = changed == c.columns.end() ? 0 : (*changed)[2];
      std::vector<Dot*> kept;
      for (int y = 0; y < g.cellSizeY; ++y) {
        const bool hole = std::find(c.holes.begin(), c.holes.end(), std::pair{x, y}) != c.holes.end();
        if (!hole) kept.push_back(before[x][y]);
      }
      const int spawned = g.cellSizeY - static_cast<int>(kept.size());
      for (int y = 0; y < g.cellSizeY; ++y) {
        const Dot* d = g.dots[x][y];
        ASSERT_NE(d, nullptr) << c.name;
        EXPECT_EQ(d->mPos, (Vec2{static_cast<float>(x), static_cast<float>(y)})) << c.name;
        if (y < lowest) {
          EXPECT_EQ(d, before[x][y]) << c.name;
          EXPECT_LE(d->waitTim, 0) << c.name;  // not sent anywhere
          continue;
        }
        EXPECT_NEAR(d->waitTim, 0.1f * (y - lowest), 1e-5f) << c.name << " " << x << "," << y;
        if (y < static_cast<int>(kept.size())) {
          EXPECT_EQ(d, kept[static_cast<size_t>(y)]) << c.name;  // fell from above
        } else {
          const int k = y - static_cast<int>(kept.size());  // k-th new dot of the column
          EXPECT_EQ(d->view().LocalPosition(),
                    g.CellPosition(static_cast<float>(x), static_cast<float>(g.cellSizeY + 1 + k)))
              << c.name;
        }
      }
      EXPECT_EQ(g.cellSizeY - lowest, fills) << c.name;
      EXPECT_LE(spawned, fills) << c.name;
    }
    world.Seconds(2);
    EXPECT_EQ(static_cast<int>(world.ShownDots().size()), g.cellSizeX * g.cellSizeY) << c.name;
  }
}

TEST(BoardFill, SpawnRangeWidensWithTheHighestLevelUpToTheBoardCap) {
  struct Case {
    int nowMaxLv;
    std::optional<int32_t> extraLevel;  // of the linked ad settings
    int highestSeen;
  };
  // 11 x 7: the cap is 12 levels, plus the extra, but never under 3.
  const Case cases[] = {{3, {}, 2}, {9, {}, 8}, {30, {}, 11}, {30, 3, 14}, {30, -20, 2}, {4, 20, 3}};
  for (const Case& c : cases) {
    test::BoardWorld world;
    world.game->cellHeight = 100;
    world.game->offset = {};
    std::optional<FixedAdSettings> settings;
    if (c.extraLevel) settings.emplace(*c.extraLevel);
    world.StartSettled();
    Game& g = *world.game;
    g.nowMaxLv = c.nowMaxLv;
    int highest = 0;
    for (int round = 0; round < 40; ++round) {
      for (int x = 0; x < g.cellSizeX; ++x) {
        g.dots[x][0]->Clear(false);
        g.dots[x][0] = nullptr;
      }
      g.FillDots(false);
      for (const auto& column : g.dots) highest = std::max(highest, column.back()->numberLevel);
    }
    EXPECT_EQ(highest, c.highestSeen) << "nowMaxLv " << c.nowMaxLv << " extra " << c.extraLevel.value_or(0);
  }
}

TEST(BoardFill, AGameStartsWithItsSoundUnlessTheTutorialRuns) {
  for (const int step : {4, 0}) {
    test::BoardWorld world;
    RecordingSound sound;
    world.user.guideStep = step;
    world.game->GameInit();
    EXPECT_EQ(sound.played, step == 4 ? std::vector<std::string>{"pageflip_more"} : std::vector<std::string>{});
  }
}

TEST(BoardFill, FirstFillRestoresTheSavedGame) {
  struct Case {
    const char* name;
    std::vector<int> saved;
    int nowMaxLv;
    // False: the save does not fit the board and a new game starts.
    bool restored;
  };
  std::vector<int> longer(100);
  for (size_t i = 0; i < longer.size(); ++i) longer[i] = static_cast<int>(i % 5);
  std::vector<int> withNine(49, 1);
  withNine[20] = 9;
  std::vector<int> impossible(49, 1);
  impossible[1] = -3;
  impossible[3] = 90;
  const Case cases[] = {
      {"more entries than cells", longer, 3, false},
      {"fewer entries than cells", {1, 0, 2, 1, 0, 2, 1, 0, 2, 1}, 3, false},
      {"a high level widens the spawn range", withNine, 9, true},
      {"levels no dot can have", impossible, 3, true},
  };
  for (const Case& c : cases) {
    // The same draws with nothing saved.
    std::vector<int> fresh;
    {
      test::BoardWorld world;
      Random::InitState(99);
      world.game->GameInit();
      fresh = Levels(*world.game);
    }
    test::BoardWorld world;
    world.user.lastGames = c.saved;
    world.user.lastRecord = 640;
    Log::Clear();
    Random::InitState(99);
    world.game->GameInit();
    const Game& g = *world.game;
    EXPECT_EQ(g.nowMaxLv, c.nowMaxLv) << c.name;
    const std::vector<int> levels = Levels(g);
    ASSERT_EQ(levels.size(), 49u);
    if (!c.restored) {
      // Never shifted into the board: a new game, and the log says why.
      EXPECT_EQ(levels, fresh) << c.name;
      EXPECT_TRUE(world.user.lastGames.empty()) << c.name;
      EXPECT_EQ(world.user.lastRecord, 0) << c.name;
      const std::vector<std::string> log = Log::Recent();
      EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const std::string& line) {
        return line.find("the saved game has " + std::to_string(c.saved.size()) + " cells") != std::string::npos;
      })) << c.name;
      continue;
    }
    bool laterCellsAsFresh = true;
    for (size_t i = 0; i < levels.size(); ++i) {
      const bool valid = c.saved[i] >= 0 && c.saved[i] <= Game::kMaxLevel;
      if (valid) {
        EXPECT_EQ(levels[i], c.saved[i]) << c.name << " cell " << i;
      } else if (c.nowMaxLv == 3) {
        // A level is drawn for every cell either way, so the rest matches a fresh game.
        laterCellsAsFresh &= levels[i] == fresh[i];
      }
    }
    EXPECT_TRUE(laterCellsAsFresh) << c.name;
    // The saved list is left as it was.
    EXPECT_EQ(world.user.lastGames, c.saved) << c.name;
  }
}

TEST(BoardTutorial, EachStepLaysOutItsChain) {
  struct Case {
    const char* name;
    float cellHeight;  // with offset 0; 0 keeps the screen design
    int columns;
    int step;
    std::vector<PlacedDot> dots;  // in guide order
  };
  const Case cases[] = {
      {"6 columns, step 0", 180, 6, 0, {{0, 2, 4}, {0, 2, 3}}},
      {"6 columns, step 1", 180, 6, 1, {{0, 2, 3}, {0, 3, 3}, {1, 4, 3}}},
      {"6 columns, step 2", 180, 6, 2, {{0, 1, 3}, {0, 2, 3}, {0, 3, 3}, {0, 4, 3}}},
      {"6 columns, step 3", 180, 6, 3, {{0, 1, 3}, {0, 2, 3}, {0, 3, 3}, {1, 4, 3}, {2, 5, 3}}},
      {"5 columns, step 0", 220, 5, 0, {{0, 2, 4}, {0, 2, 3}}},
      {"5 columns, step 1", 220, 5, 1, {{0, 1, 3}, {0, 2, 3}, {1, 3, 3}}},
      {"5 columns, step 2", 220, 5, 2, {{0, 0, 3}, {0, 1, 3}, {0, 2, 3}, {0, 3, 3}}},
      {"5 columns, step 3", 220, 5, 3, {{0, 0, 3}, {0, 1, 3}, {0, 2, 3}, {1, 3, 3}, {2, 4, 3}}},
      {"screen design, step 0", 0, 7, 0, {{0, 3, 4}, {0, 3, 3}}},
      {"screen design, step 3", 0, 7, 3, {{0, 2, 3}, {0, 3, 3}, {0, 4, 3}, {1, 5, 3}, {2, 6, 3}}},
      // Too narrow for the whole chain: the cells off the board are left out.
      {"4 columns, step 3", 260, 4, 3, {{0, 0, 3}, {0, 1, 3}, {1, 2, 3}, {2, 3, 3}}},
  };
  for (const Case& c : cases) {
    test::BoardWorld world;
    Game& g = *world.game;
    if (c.cellHeight > 0) {
      g.cellHeight = c.cellHeight;
      g.offset = {};
    }
    // Steps after the first follow the previous one on the same board.
    world.user.guideStep = std::max(c.step - 1, 0);
    g.GameInit();
    world.Seconds(0.5f);
    const std::vector<Dot*> previous = g.guideDot;
    world.user.guideStep = c.step;
    if (c.step > 0) g.GuideFill();
    ASSERT_EQ(g.cellSizeX, c.columns) << c.name;
    EXPECT_TRUE(g.isGuide) << c.name;
    EXPECT_EQ(g.holdTouchTim, 0) << c.name;
    std::vector<PlacedDot> placed;
    for (const Dot* d : g.guideDot)
      placed.push_back({d->numberLevel, static_cast<int>(d->mPos.x), static_cast<int>(d->mPos.y)});
    const std::vector<PlacedDot>& expected = c.dots;
    EXPECT_EQ(placed, expected) << c.name;
    // Only the step's dots are on the board, each already in its cell.
    EXPECT_EQ(world.FilledCells(), static_cast<int>(expected.size())) << c.name;
    for (const Dot* d : g.guideDot) {
      EXPECT_EQ(g.DotAt(d->mPos), d) << c.name;
      EXPECT_EQ(d->view().LocalPosition(), g.CellPosition(d->mPos)) << c.name;
    }
    EXPECT_EQ(world.ShownDots().size(), expected.size()) << c.name;
    for (Dot* d : previous) {
      if (std::find(g.guideDot.begin(), g.guideDot.end(), d) == g.guideDot.end()) {
        EXPECT_FALSE(d->view().ActiveInHierarchy()) << c.name;
      }
    }
    world.Seconds(1);
    for (const Dot* d : g.guideDot) EXPECT_EQ(d->view().LocalPosition(), g.CellPosition(d->mPos)) << c.name;
  }
}

TEST(BoardTutorial, DoneTutorialFillsTheBoardAndPlaysNoLayout) {
  test::BoardWorld world;
  world.user.guideStep = 4;
  world.game->GameInit();
  EXPECT_FALSE(world.game->isGuide);
  EXPECT_TRUE(world.game->guideDot.empty());
  EXPECT_EQ(world.FilledCells(), 49);
  // Asked for a layout anyway, a finished tutorial has none.
  world.game->GuideFill();
  EXPECT_TRUE(world.game->guideDot.empty());
  EXPECT_EQ(world.FilledCells(), 49);
}

TEST(BoardTutorial, GuideHandPressesTravelsTheChainLetsGoAndStartsOver) {
  test::BoardWorld world;
  world.user.guideStep = 0;
  world.game->GameInit();
  const Game& g = *world.game;
  View& hand = *world.screen.guideHand;
  const Vec2 a = g.guideDot[0]->view().LocalPosition();
  const Vec2 b = g.guideDot[1]->view().LocalPosition();
  EXPECT_TRUE(hand.ActiveInHierarchy());
  EXPECT_EQ(hand.LocalPosition(), a);
  // It first presses down on the first dot, without moving.
  world.Frames(9);
  EXPECT_EQ(hand.LocalPosition(), a);
  EXPECT_GT(world.screen.press, 0.3f);
  EXPECT_LT(world.screen.press, 0.8f);
  // Pressed, it draws the chain: two dots, 0.8 s from the first to the second.
  world.Frames(9 + 25);
  EXPECT_FLOAT_EQ(world.screen.press, 1);
  const Vec2 half = a + (b - a) * 0.5f;
  EXPECT_NEAR(hand.LocalPosition().x, half.x, 0.5f);
  EXPECT_NEAR(hand.LocalPosition().y, half.y, 0.5f);
  // It reaches the second dot and lets go there, then starts over pressing on the first.
  float nearestB = 1e9f;
  bool releasedAtB = false;
  bool backAtA = false;
  for (int i = 0; i < 90; ++i) {
    world.Frame();
    nearestB = std::min(nearestB, (hand.LocalPosition() - b).Magnitude());
    releasedAtB |= world.screen.press == 0 && (hand.LocalPosition() - b).Magnitude() < 0.5f;
    backAtA |= releasedAtB && (hand.LocalPosition() - a).Magnitude() < 0.5f;
  }
  EXPECT_LT(nearestB, 0.5f);
  EXPECT_TRUE(releasedAtB);
  EXPECT_TRUE(backAtA);
  // Once the player has touched the chain the hand goes away.
  world.game->needGuideHand = false;
  world.Frame();
  EXPECT_FALSE(hand.ActiveInHierarchy());
  EXPECT_EQ(hand.LocalPosition(), (Vec2{}));
  world.game->needGuideHand = true;
  world.Frame();
  EXPECT_TRUE(hand.ActiveInHierarchy());
}

// Sets levels so that no two neighbours are equal: every cell its own level.
void NoPairs(test::BoardWorld& world) {
  world.SetLevels([&](int x, int y) { return x * world.game->cellSizeY + y; });
}

TEST(BoardEnd, NoEndCheckWhileTheTutorialRuns) {
  for (const bool tutorial : {true, false}) {
    test::BoardWorld world;
    world.user.guideStep = 0;
    world.game->GameInit();
    world.Seconds(0.5f);
    Game& g = *world.game;
    // The two 2s no longer match.
    g.guideDot[1]->UpdateNumLevel(1);
    g.isGuide = tutorial;
    g.holdTouchTim = 0.05f;
    world.Seconds(0.1f);
    EXPECT_EQ(g.holdTouchTim, 0);
    EXPECT_EQ(world.tweens.Count(g.guideDot[0]->view().Life()) > 0, !tutorial);
    // Two dots pulsed: the finish follows 2 x 0.02 + 0.36 s after the check.
    world.Seconds(0.5f);
    EXPECT_EQ(g.status, tutorial ? PLAYSTATUS::RUN : PLAYSTATUS::STOP) << "tutorial " << tutorial;
  }
}

TEST(BoardEnd, ABoardWithoutEqualNeighboursEndsAfterItsFarewellPulse) {
  test::BoardWorld world;
  world.game->cellHeight = 180;
  world.game->offset = {};
  world.StartSettled();
  Game& g = *world.game;
  ASSERT_EQ(g.cellSizeX, 6);
  ASSERT_EQ(g.cellSizeY, 7);
  NoPairs(world);
  g.holdTouchTim = 0.001f;
  world.Frame();  // the lock runs out and the check runs
  // Snake order: row 0 left to right first, row 1 from the right; (5, 6) is the 42nd and last.
  world.Seconds(0.08f);
  EXPECT_GT(g.dots[0][0]->view().LocalScale().x, 1);
  EXPECT_EQ(g.dots[0][1]->view().LocalScale().x, 1);  // 12th, due at 0.22 s
  world.Seconds(0.70f);
  EXPECT_EQ(g.dots[5][6]->view().LocalScale().x, 1);
  world.Seconds(0.12f);
  EXPECT_GT(g.dots[5][6]->view().LocalScale().x, 1);
  EXPECT_EQ(g.status, PLAYSTATUS::RUN);
  world.Seconds(0.27f);  // 1.17 s after the check
  EXPECT_EQ(g.status, PLAYSTATUS::RUN);
  world.Seconds(0.05f);
  EXPECT_EQ(g.status, PLAYSTATUS::STOP);
  world.Seconds(0.5f);
  for (const auto& column : g.dots)
    for (const Dot* d : column) EXPECT_EQ(d->view().LocalScale().x, 1);
}

TEST(BoardEnd, OneEqualPairAnywhereKeepsTheGameGoing) {
  // Pairs across each of the six directions, in even and odd columns and at the edges.
  const std::pair<Vec2, Vec2> pairs[] = {
      {{0, 0}, {0, 1}}, {{2, 3}, {3, 3}}, {{2, 3}, {3, 2}}, {{3, 3}, {4, 4}},
      {{3, 3}, {4, 3}}, {{6, 6}, {5, 6}}, {{1, 0}, {0, 0}}, {{5, 6}, {4, 6}},
  };
  for (const auto& [a, b] : pairs) {
    test::BoardWorld world;
    world.StartSettled();
    Game& g = *world.game;
    NoPairs(world);
    g.DotAt(b)->UpdateNumLevel(g.DotAt(a)->numberLevel);
    g.holdTouchTim = 0.001f;
    world.Seconds(2);
    EXPECT_EQ(g.status, PLAYSTATUS::RUN) << a.x << "," << a.y << " and " << b.x << "," << b.y;
    EXPECT_EQ(world.tweens.Count(), 0u);
  }
}

TEST(BoardEnd, ARestartCancelsAPendingFinish) {
  test::BoardWorld world;
  world.StartSettled();
  NoPairs(world);
  world.game->holdTouchTim = 0.001f;
  world.Seconds(0.5f);
  world.game->GameInit();
  world.Seconds(2);
  EXPECT_EQ(world.game->status, PLAYSTATUS::RUN);
}

}  // namespace
}  // namespace qm
