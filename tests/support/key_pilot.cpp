/*
 * Turns moves on the board and among controls into single key or pad actions, plays each one at
 * once and keeps a list of them that can be replayed. Everything passes through Act, so the list
 * and the frame count stay in step. The board methods read the live cursor and the game's
 * neighbour table to choose directions, then send one step per cell. A failed ASSERT leaves only
 * the method it stands in; the caller carries on.
 */
#include "support/key_pilot.h"

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <map>

#include "board/board_cursor.h"
#include "board/game.h"
#include "engine/ui/view.h"
#include "support/game_harness.h"

namespace qm {
namespace {

using json = nlohmann::json;

constexpr int kMaxTabs = 60;

// What moves the cursor in each direction of the neighbour table: up, upper right, lower right,
// down, lower left, upper left. The keys use the arrows and the letters both.
json KeyStep(int k) {
  static const std::array<const char*, 6> kKeys = {"Up", "Right", "D", "S", "A", "Q"};
  return {{"key", kKeys[static_cast<size_t>(k)]}};
}

json PadStep(int k) {
  // Straight left and right are the upper diagonals; the lower ones take two arms of the d-pad.
  switch (k) {
    case 0: return {{"pad", "up"}};
    case 1: return {{"pad", "right"}};
    case 2: return {{"pad", "down+right"}};
    case 3: return {{"pad", "down"}};
    case 4: return {{"pad", "down+left"}};
    default: return {{"pad", "left"}};
  }
}

}  // namespace

// Counting starts at the harness's current frame, so what ran before the pilot existed is not
// written as a wait.
KeyPilot::KeyPilot(GameHarness& harness, Device device)
    : harness_(harness), device_(device), played_(harness.engine().FrameCount()) {}

void KeyPilot::Act(const json& action) {
  const int64_t now = harness_.engine().FrameCount();
  // Frames stepped by the test itself since the last action become a wait: with played_ at 100 and
  // the count at 130, the entry is wait_frames 30. Back-to-back actions add none.
  if (now > played_) replay_.push_back({{"wait_frames", now - played_}});
  ReplayAction a;
  std::string error;
  ASSERT_TRUE(ReplayAction::FromJson(action, a, error)) << error;
  harness_.Play(a);
  replay_.push_back(action);
  // Taken after the action has played, so its own frames are not counted again as waiting.
  played_ = harness_.engine().FrameCount();
}

bool KeyPilot::FocusOn(const std::string& path) {
  for (int i = 0; i < kMaxTabs; ++i) {
    const View* focused = harness_.scene().Navigator().Focused();
    if (focused && focused->Path() == path) return true;
    Act(device_ == Device::Keys ? json{{"key", "Tab"}} : json{{"pad", "down"}});
  }
  return false;
}

void KeyPilot::Press() { Act(device_ == Device::Keys ? json{{"key", "Enter"}} : json{{"pad", "a"}}); }

void KeyPilot::Back() { Act(device_ == Device::Keys ? json{{"key", "Escape"}} : json{{"pad", "b"}}); }

void KeyPilot::Step(int k) { Act(device_ == Device::Keys ? KeyStep(k) : PadStep(k)); }

void KeyPilot::MoveCursorTo(ReplayAction::Cell target) {
  const Game& game = harness_.game();
  const Vec2 goal{static_cast<float>(target[0]), static_cast<float>(target[1])};
  const auto key = [](Vec2 c) { return std::array<int, 2>{static_cast<int>(c.x), static_cast<int>(c.y)}; };
  // Breadth first over the board's cells, remembering the step that reached each.
  std::map<std::array<int, 2>, std::pair<Vec2, int>> from;
  const Vec2 start = game.boardCursor->cell;
  std::deque<Vec2> open{start};
  // The start maps to itself with step -1, which marks it as visited; the walk back stops there
  // before that -1 is read.
  from[key(start)] = {start, -1};
  while (!open.empty() && !from.count(key(goal))) {
    const Vec2 at = open.front();
    open.pop_front();
    for (int k = 0; k < 6; ++k) {
      const Vec2 next = game.Neighbour(at, k);
      if (!game.IsOnBoard(next) || from.count(key(next))) continue;
      from[key(next)] = {at, k};
      open.push_back(next);
    }
  }
  ASSERT_TRUE(from.count(key(goal))) << "no way to (" << target[0] << ", " << target[1] << ")";
  std::vector<int> steps;
  // Walks from the goal back to the start, putting each step in front so the list reads forwards.
  // A goal equal to the start gives no steps.
  for (Vec2 at = goal; !(at == start); at = from[key(at)].first) steps.insert(steps.begin(), from[key(at)].second);
  for (int k : steps) Step(k);
  EXPECT_EQ(game.boardCursor->cell, goal);
}

void KeyPilot::PlayChain(const BoardBot::Cells& chain) {
  const Game& game = harness_.game();
  MoveCursorTo(chain.front());
  Act(device_ == Device::Keys ? json{{"key", "Space"}} : json{{"pad", "a"}});
  for (size_t i = 1; i < chain.size(); ++i) {
    // Read afresh each round, because the Step before it has moved the cursor.
    const Vec2 at = game.boardCursor->cell;
    const Vec2 next{static_cast<float>(chain[i][0]), static_cast<float>(chain[i][1])};
    int direction = -1;
    for (int k = 0; k < 6; ++k)
      if (game.Neighbour(at, k) == next) direction = k;
    ASSERT_GE(direction, 0) << "the chain's cells are not neighbours";
    Step(direction);
  }
  // Enter releases as Space does.
  Act(device_ == Device::Keys ? json{{"key", "Enter"}} : json{{"pad", "a"}});
}

}  // namespace qm
