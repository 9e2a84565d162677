#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/replay/state_dump.h"
#include "board/board_cursor.h"
#include "engine/ui/view.h"
#include "play_world.h"
#include "screens/game_panel.h"
#include "support/key_pilot.h"

namespace qm {
namespace {

using json = nlohmann::json;
using test::PlayWorld;

struct MoveCase {
  ReplayAction::Cell from;
  json input;
  ReplayAction::Cell to;
};

// Column 2 is even, column 3 odd (half a row higher); row 3 is the middle of the board.
const MoveCase kMoves[] = {
    {{2, 3}, {{"key", "W"}}, {2, 4}},
    {{2, 3}, {{"key", "Up"}}, {2, 4}},
    {{2, 3}, {{"key", "S"}}, {2, 2}},
    {{2, 3}, {{"key", "Down"}}, {2, 2}},
    {{2, 3}, {{"key", "Q"}}, {1, 3}},
    {{2, 3}, {{"key", "E"}}, {3, 3}},
    {{2, 3}, {{"key", "A"}}, {1, 2}},
    {{2, 3}, {{"key", "D"}}, {3, 2}},
    {{2, 3}, {{"key", "Left"}}, {1, 3}},
    {{2, 3}, {{"key", "Right"}}, {3, 3}},
    {{3, 3}, {{"key", "W"}}, {3, 4}},
    {{3, 3}, {{"key", "S"}}, {3, 2}},
    {{3, 3}, {{"key", "Q"}}, {2, 4}},
    {{3, 3}, {{"key", "E"}}, {4, 4}},
    {{3, 3}, {{"key", "A"}}, {2, 3}},
    {{3, 3}, {{"key", "D"}}, {4, 3}},
    {{3, 3}, {{"key", "Left"}}, {2, 4}},
    {{3, 3}, {{"key", "Right"}}, {4, 4}},
    // The d-pad's sides are the upper diagonals; the stick takes the nearest of the six.
    {{3, 3}, {{"pad", "up"}}, {3, 4}},
    {{3, 3}, {{"pad", "down"}}, {3, 2}},
    {{3, 3}, {{"pad", "left"}}, {2, 4}},
    {{3, 3}, {{"pad", "right"}}, {4, 4}},
    {{3, 3}, {{"stick", {1, -1}}}, {4, 3}},
    {{3, 3}, {{"stick", {-1, -0.4}}}, {2, 3}},
    {{3, 3}, {{"stick", {-0.3, -1}}}, {3, 2}},
    {{3, 3}, {{"stick", {0.2, 1}}}, {3, 4}},
    // At the edge the cursor stays.
    {{0, 0}, {{"key", "A"}}, {0, 0}},
    {{0, 0}, {{"key", "S"}}, {0, 0}},
    {{0, 6}, {{"key", "W"}}, {0, 6}},
};

TEST(BoardCursor, SixNeighboursByKeysPadAndStick) {
  PlayWorld world;
  Game& g = world.game();
  ASSERT_EQ(g.cellSizeY, 7);
  KeyPilot pilot(world.harness, KeyPilot::Device::Keys);
  for (const MoveCase& c : kMoves) {
    SCOPED_TRACE(c.input.dump() + " from (" + std::to_string(c.from[0]) + ", " + std::to_string(c.from[1]) + ")");
    g.boardCursor->cell = {static_cast<float>(c.from[0]), static_cast<float>(c.from[1])};
    pilot.Act(c.input);
    EXPECT_EQ(g.boardCursor->cell, (Vec2{static_cast<float>(c.to[0]), static_cast<float>(c.to[1])}));
    EXPECT_TRUE(g.boardCursor->Shown());
    // No chain starts by moving.
    EXPECT_TRUE(g.linkLines.empty());
  }
}

TEST(BoardCursor, ShowsOnTheFirstKeyAndHidesOnThePointer) {
  PlayWorld world;
  Game& g = world.game();
  BoardCursor& cursor = *g.boardCursor;
  KeyPilot pilot(world.harness, KeyPilot::Device::Keys);
  const auto dumped = [&] { return StateDump::Build(world.harness.engine(), &world.harness.session())["cursor"]; };
  EXPECT_FALSE(cursor.Shown());
  EXPECT_FALSE(cursor.ring->ActiveInHierarchy());
  EXPECT_EQ(dumped(), nullptr);
  // It starts in the middle of the board and moves at once.
  pilot.Act({{"key", "W"}});
  EXPECT_TRUE(cursor.Shown());
  EXPECT_TRUE(cursor.ring->ActiveInHierarchy());
  EXPECT_EQ(cursor.cell, (Vec2{static_cast<float>(g.cellSizeX / 2), static_cast<float>(g.cellSizeY / 2 + 1)}));
  EXPECT_EQ(cursor.ring->LocalPosition(), g.CellPosition(cursor.cell));
  EXPECT_EQ(dumped(), (nlohmann::ordered_json{g.cellSizeX / 2, g.cellSizeY / 2 + 1}));
  world.harness.PointerMove({5, 5});
  world.harness.StepFrames(1);
  EXPECT_FALSE(cursor.Shown());
  EXPECT_FALSE(cursor.ring->ActiveInHierarchy());
  EXPECT_EQ(dumped(), nullptr);
  // A pad button brings it back where it was.
  pilot.Act({{"pad", "down"}});
  EXPECT_EQ(cursor.cell, (Vec2{static_cast<float>(g.cellSizeX / 2), static_cast<float>(g.cellSizeY / 2)}));
  EXPECT_TRUE(cursor.ring->ActiveInHierarchy());
}

TEST(BoardCursor, EscapeLetsGoOfAHeldChainAndThePointerTakesOver) {
  PlayWorld world;
  Game& g = world.game();
  world.Lay({{0, {1, 3}}, {0, {2, 3}}});
  const std::vector<int32_t> before = world.Levels();
  KeyPilot pilot(world.harness, KeyPilot::Device::Keys);
  int backs = 0;
  world.harness.scene().onBackKey.Add(&backs, [&] { ++backs; });

  pilot.MoveCursorTo({1, 3});
  pilot.Act({{"key", "Space"}});
  // Column 1 sits half a row higher: (2, 3) is its lower right.
  pilot.Act({{"key", "D"}});
  EXPECT_EQ(g.linkLines.size(), 2u);
  // The loose end follows the cursor, which stands on the dot it joined.
  EXPECT_EQ(g.linkLines.back()->targetPos, g.CellPosition(2, 3));
  pilot.Act({{"key", "Escape"}});
  EXPECT_TRUE(g.linkLines.empty());
  EXPECT_EQ(world.screen.score, 0);
  EXPECT_EQ(world.Levels(), before);
  EXPECT_EQ(backs, 0);
  // With no chain held it is the back key again.
  pilot.Act({{"pad", "b"}});
  EXPECT_EQ(backs, 1);

  // A held key chain goes when the pointer moves in; the pointer's own chain is its own.
  pilot.Act({{"key", "Space"}});
  EXPECT_EQ(g.linkLines.size(), 1u);
  world.harness.PointerMove(world.harness.CellCenter(0, 0));
  EXPECT_TRUE(g.linkLines.empty());
  world.harness.PointerDown(world.harness.CellCenter(1, 3));
  world.harness.PointerMove(world.harness.CellCenter(2, 3));
  world.harness.StepFrames(1);
  EXPECT_EQ(g.linkLines.size(), 2u);
  world.harness.PointerUp(world.harness.CellCenter(2, 3));
  EXPECT_EQ(world.screen.score, 4);
}

TEST(BoardCursor, APressDuringTheInputLockWaitsForIt) {
  PlayWorld world;
  Game& g = world.game();
  world.Lay({{0, {1, 3}}, {0, {2, 3}}, {0, {4, 3}}, {0, {5, 3}}});
  world.Chain(PlayWorld::Way::Keys, {{1, 3}, {2, 3}});
  ASSERT_GT(g.holdTouchTim, 0);
  KeyPilot pilot(world.harness, KeyPilot::Device::Keys);
  pilot.MoveCursorTo({4, 3});
  pilot.Act({{"key", "Space"}});
  EXPECT_TRUE(g.linkLines.empty());
  while (g.holdTouchTim > 0) world.harness.StepFrames(1);
  EXPECT_EQ(g.linkLines.size(), 1u);
}

// The tips by their keys and pad buttons, through the game screen's own buttons; the remove
// tip then takes the cursor's dot with Space.
TEST(BoardCursor, TipsByKeyAndPadAndRemoveTakesTheCursorsDot) {
  for (const bool pad : {false, true}) {
    SCOPED_TRACE(pad ? "pad" : "keys");
    GameHarness::Options o;
    o.width = 270;
    o.height = 480;
    o.guideStep = GameUser::kGuideDone;
    GameHarness h(o);
    RewardScriptableObject& tips = h.session().tips();
    tips.SetTipLightCount(2);
    tips.SetTipRemoveCount(2);
    tips.SetTipUndoCount(2);
    BoardBot bot(h);
    bot.Settle();
    Game& g = h.game();
    const auto cancelShown = [&] { return h.scene().Root().Find("GamePanel/Bottom/Cancel")->ActiveInHierarchy(); };
    KeyPilot pilot(h, pad ? KeyPilot::Device::Pad : KeyPilot::Device::Keys);
    const auto act = [&](const char* key, const char* button) {
      pilot.Act(pad ? json{{"pad", button}} : json{{"key", key}});
    };

    act("1", "x");
    EXPECT_EQ(g.tipStatus, TIPSTATUS::LIGHT);
    EXPECT_EQ(tips.tipLightCount(), 1);
    // The remove tip, then its key again takes it back.
    act("2", "y");
    EXPECT_EQ(g.tipStatus, TIPSTATUS::REMOVE);
    EXPECT_TRUE(cancelShown());
    act("2", "y");
    EXPECT_EQ(g.tipStatus, TIPSTATUS::NONE);
    EXPECT_EQ(tips.tipRemoveCount(), 2);
    // Armed again, the press takes the dot under the cursor.
    act("2", "y");
    pilot.MoveCursorTo({1, 2});
    const int32_t level = g.dots[1][2]->numberLevel;
    act("Space", "a");
    EXPECT_EQ(tips.tipRemoveCount(), 1);
    ASSERT_TRUE(g.undoDotList);
    EXPECT_EQ((*g.undoDotList)[0].numberLevel, level);
    EXPECT_EQ((*g.undoDotList)[0].mPos, (Vec2{1, 2}));
    EXPECT_FALSE(cancelShown());
    bot.Settle();
    act("3", pad ? "rightshoulder" : "3");
    EXPECT_EQ(tips.tipUndoCount(), 1);
    EXPECT_FALSE(g.undoDotList);
    bot.Settle();
    EXPECT_EQ(g.dots[1][2]->numberLevel, level);
    if (pad) {
      // Either shoulder is undo: with nothing to undo it does nothing.
      pilot.Act({{"pad", "leftshoulder"}});
      EXPECT_EQ(tips.tipUndoCount(), 1);
    }
  }
}

}  // namespace
}  // namespace qm
