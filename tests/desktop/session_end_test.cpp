#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "desktop/game_window.h"
#include "desktop/to_the_game.h"
#include "desktop/view_map.h"
#include "desktop/wait.h"
#include "desktop/x_server.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

constexpr const char* kGameOn = "game screen: a game is on at score ";

// The desktop session ends under a game (the display goes away): the game is kept as quitting
// keeps it, and the next session's start continues that board.
TEST(SessionEndJourney, TheGameIsKeptWhenTheDisplayGoesAway) {
  TempFolder dir;
  ViewMap map;
  const std::string home = dir.File("person");
  {
    auto x = std::make_unique<XServer>(dir.File("x1"));
    GameWindow game(*x, home, {"--sandbox", "--guide-step", "4"});
    ASSERT_TRUE(game.WaitForWindow()) << game.Output();
    const std::string notSeen = ToTheGame::Walk(game, map);
    ASSERT_TRUE(notSeen.empty()) << notSeen;
    ASSERT_TRUE(Wait::Until(Wait::kLong, [&] { return game.Log().find(kGameOn) != std::string::npos; }))
        << game.Shot("game");
    // A few seconds of play on the clock, as a person plays before the session ends.
    Wait::Pause(std::chrono::seconds(3));
    x.reset();
    ASSERT_TRUE(game.WaitExit().has_value()) << game.Output();
    EXPECT_NE(game.Log().find("window: the display has gone away; the program ends"), std::string::npos) << game.Log();
  }
  XServer x(dir.File("x2"));
  GameWindow again(x, home, {"--sandbox"});
  ASSERT_TRUE(again.WaitForWindow()) << again.Output();
  ASSERT_TRUE(Wait::Steady(Wait::kLong, [&] { return map.ViewSeenIn(again, "MenuPanel/Card"); })) << again.Shot("menu");
  again.Click(map.Point("MenuPanel/Start"));
  ASSERT_TRUE(Wait::Until(Wait::kLong, [&] { return again.Log().find(kGameOn) != std::string::npos; }))
      << again.Shot("game");
  ASSERT_EQ(again.Quit(), 0) << again.Output();
  // The game goes on from the time it had, not as a new game from 00:00.
  const std::string log = again.Log();
  const size_t on = log.find(kGameOn);
  ASSERT_NE(on, std::string::npos) << log;
  const std::string line = log.substr(on, log.find('\n', on) - on);
  EXPECT_EQ(line.find("after 00:00 of play"), std::string::npos) << line;
  EXPECT_EQ(again.Dump()["user"]["lastGames"].size(), 49u);
}

}  // namespace
}  // namespace qm
