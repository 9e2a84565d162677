#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "desktop/game_window.h"
#include "desktop/to_the_game.h"
#include "desktop/view_map.h"
#include "desktop/wait.h"
#include "desktop/x_server.h"
#include "support/game_harness.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

bool Fullscreen(XServer& x, const GameWindow& game) {
  const std::vector<std::string> state = x.Client().NetWmState(game.Id());
  return std::find(state.begin(), state.end(), "_NET_WM_STATE_FULLSCREEN") != state.end();
}

bool Same(const XClient::Geometry& a, const XClient::Geometry& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

std::string Text(const XClient::Geometry& g) {
  return std::to_string(g.width) + "x" + std::to_string(g.height) + "+" + std::to_string(g.x) + "+" +
         std::to_string(g.y);
}

// F11 and back, as a person toggles it; true when the window came back to `windowed`.
bool ToggleTwice(XServer& x, GameWindow& game, const XClient::Geometry& windowed) {
  game.Key("F11");
  if (!Wait::Until(Wait::kLong, [&] { return Fullscreen(x, game); })) return false;
  game.Key("F11");
  return Wait::Steady(Wait::kLong, [&] { return !Fullscreen(x, game) && Same(game.Geometry(), windowed); });
}

// The player plays in a window, toggles fullscreen twice, makes the window bigger by its corner,
// goes fullscreen and quits there. The next start comes back fullscreen with the same game, and
// each F11 back to a window lands where the player had put it, at the size they gave it.
TEST(FullscreenJourney, TwoF11sAResizeAndARestartKeepTheBoardAndTheWindowsPlaceAndSize) {
  TempFolder dir;
  XServer x(dir.File("x"));
  ViewMap map;
  const std::string home = dir.File("person");
  XClient::Geometry placed;
  nlohmann::json board;
  {
    GameWindow game(x, home, {"--sandbox", "--guide-step", "4"});
    ASSERT_TRUE(game.WaitForWindow()) << game.Output();
    const std::string notSeen = ToTheGame::Walk(game, map);
    ASSERT_TRUE(notSeen.empty()) << notSeen;
    // The model's frame shows its game screen too, for the comparisons below.
    map.model().StepSeconds(1);
    ASSERT_TRUE(Wait::Until(Wait::kLong, [&] {
      return game.Geometry().width > 0 && map.ViewSeenIn(game, "GamePanel/Top/Pause");
    })) << game.Shot("game");

    const XClient::Geometry first = game.Geometry();
    ASSERT_TRUE(ToggleTwice(x, game, first)) << Text(first) << " became " << Text(game.Geometry());

    // The frame's bottom-right corner, dragged down and to the right.
    const int cornerX = first.x + first.width - 3;
    const int cornerY = first.y + first.height + 3;
    XClient& hand = x.Client();
    hand.MoveTo(cornerX, cornerY);
    hand.ButtonDown();
    for (int step = 1; step <= 10; ++step) {
      hand.MoveTo(cornerX + 6 * step, cornerY + 8 * step);
      Wait::Pause(std::chrono::milliseconds(20));
    }
    hand.ButtonUp();
    hand.Sync();
    ASSERT_TRUE(Wait::Steady(Wait::kLong, [&] { return game.Geometry().width > first.width; }))
        << Text(first) << " is still " << Text(game.Geometry()) << ": " << game.Shot("resize");
    placed = game.Geometry();
    EXPECT_EQ(placed.x, first.x);
    EXPECT_EQ(placed.y, first.y);
    ASSERT_TRUE(ToggleTwice(x, game, placed)) << Text(placed) << " became " << Text(game.Geometry());

    game.Key("F11");
    ASSERT_TRUE(Wait::Until(Wait::kLong, [&] { return Fullscreen(x, game); }));
    ASSERT_EQ(game.Quit(), 0) << game.Output();
    board = game.Dump()["board"];
    ASSERT_EQ(board["levels"].size(), 7u) << game.Output();
  }
  // Twice: a place that moved by the window manager's frame would move again at each start.
  for (int start = 0; start < 2; ++start) {
    GameWindow again(x, home, {"--sandbox"});
    ASSERT_TRUE(again.WaitForWindow()) << again.Output();
    ASSERT_TRUE(Wait::Until(Wait::kLong, [&] { return Fullscreen(x, again); })) << again.Shot("fullscreen");
    again.Key("F11");
    ASSERT_TRUE(Wait::Steady(Wait::kLong, [&] { return !Fullscreen(x, again) && Same(again.Geometry(), placed); }))
        << "start " << start << ": " << Text(placed) << " became " << Text(again.Geometry()) << "\n"
        << again.Log();
    again.Click(map.Point("MenuPanel/Start"));
    ASSERT_TRUE(Wait::Until(Wait::kLong, [&] { return map.ViewSeenIn(again, "GamePanel/Top/Pause"); }))
        << again.Shot("game");
    again.Key("F11");
    ASSERT_TRUE(Wait::Until(Wait::kLong, [&] { return Fullscreen(x, again); }));
    ASSERT_EQ(again.Quit(), 0) << again.Output();
    EXPECT_EQ(again.Dump()["board"], board) << "start " << start;
  }
}

}  // namespace
}  // namespace qm
