#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/game.h"
#include "desktop/game_window.h"
#include "desktop/view_map.h"
#include "desktop/wait.h"
#include "desktop/x_server.h"
#include "screens/game_panel.h"
#include "state/game_user.h"
#include "support/board_bot.h"
#include "support/game_harness.h"
#include "support/key_pilot.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

using json = nlohmann::json;

// The model's key pilot finds the keys (the focus ring's order, the cursor's steps); the same keys
// then go to the window, as a person presses them.
class KeysToWindow {
 public:
  KeysToWindow(ViewMap& map, GameWindow& game) : pilot_(map.model(), KeyPilot::Device::Keys), game_(game) {}

  KeyPilot& pilot() { return pilot_; }
  // Every key the pilot pressed since the last call, now on the real keyboard.
  void Send() {
    static const std::map<std::string, std::string> kX = {
        {"Enter", "Return"}, {"Space", "space"}, {"Shift+Tab", "shift+Tab"},
        {"Q", "q"},          {"W", "w"},         {"E", "e"},
        {"A", "a"},          {"S", "s"},         {"D", "d"}};
    const json& replay = pilot_.replay();
    for (; sent_ < replay.size(); ++sent_) {
      if (!replay[sent_].contains("key")) continue;
      const std::string key = replay[sent_]["key"];
      game_.Key(kX.count(key) != 0 ? kX.at(key) : key);
    }
  }

 private:
  KeyPilot pilot_;
  GameWindow& game_;
  size_t sent_ = 0;
};

// Two neighbouring dots of one level on the board the window shows, or nothing.
std::optional<BoardBot::Cells> SeenPair(const Game& g, const std::vector<std::vector<int>>& levels) {
  for (size_t c = 0; c < levels.size(); ++c) {
    for (size_t r = 0; r < levels[c].size(); ++r) {
      if (levels[c][r] < 0) continue;
      const Vec2 at{static_cast<float>(c), static_cast<float>(r)};
      for (int k = 0; k < 6; ++k) {
        const Vec2 n = g.Neighbour(at, k);
        if (!g.IsOnBoard(n)) continue;
        const auto nc = static_cast<size_t>(n.x);
        const auto nr = static_cast<size_t>(n.y);
        if (levels[nc][nr] == levels[c][r])
          return BoardBot::Cells{{static_cast<int32_t>(c), static_cast<int32_t>(r)},
                                 {static_cast<int32_t>(nc), static_cast<int32_t>(nr)}};
      }
    }
  }
  return std::nullopt;
}

bool Full(const std::vector<std::vector<int>>& levels) {
  return std::all_of(levels.begin(), levels.end(), [](const std::vector<int>& column) {
    return std::all_of(column.begin(), column.end(), [](int l) { return l >= 0; });
  });
}

// A new player who never touches the mouse: Tab and Enter through the ads question and the menu,
// the tutorial and a few merges of the first game with the board cursor, then the pause and the
// settings from the pause, and back to the game.
TEST(KeysOnlyJourney, AGameWithTheBoardCursorAndTabAndEnterThroughThePanels) {
  TempFolder dir;
  XServer x(dir.File("x"));
  ViewMap map;
  GameWindow game(x, dir.File("person"));
  ASSERT_TRUE(game.WaitForWindow()) << game.Output();
  // The desktop gives a new window the keyboard.
  ASSERT_TRUE(Wait::Until(Wait::kLong, [&] { return x.Client().ActiveWindow() == game.Id(); }));
  KeysToWindow keys(map, game);
  KeyPilot& pilot = keys.pilot();

  const std::string decline = "DontDestroyOnLoad/Ads/Consent/Card/Decline";
  ASSERT_TRUE(Wait::Steady(Wait::kLong, [&] { return map.ViewSeenIn(game, decline); })) << game.Shot("consent");
  ASSERT_TRUE(pilot.FocusOn(decline));
  pilot.Press();
  keys.Send();
  map.model().StepSeconds(1);
  ASSERT_TRUE(Wait::Steady(Wait::kLong, [&] { return map.ViewSeenIn(game, "MenuPanel/Card"); })) << game.Shot("menu");
  ASSERT_TRUE(pilot.FocusOn("MenuPanel/Start"));
  pilot.Press();
  keys.Send();

  BoardBot bot(map.model());
  int steps = 0;
  while (map.model().game().isGuide) {
    ASSERT_LT(steps, 10) << "the tutorial does not end";
    ASSERT_TRUE(Wait::Until(Wait::kLong, [&] { return map.BoardSeenIn(game); }))
        << "tutorial step " << steps << ": " << game.Shot("tutorial");
    const BoardBot::Cells chain = bot.FindChain();
    ASSERT_FALSE(chain.empty());
    pilot.PlayChain(chain);
    keys.Send();
    bot.Settle();
    ++steps;
  }
  const int64_t tutorialScore = map.model().session().screen().TargetScore();

  // The first game's board is the window's own: its pairs are read off the screen. The cursor
  // moves alike on any board, so the model's pilot still finds the keys.
  const Game& model = map.model().game();
  int merges = 0;
  for (int merge = 0; merge < 3; ++merge) {
    std::vector<std::vector<int>> seen;
    ASSERT_TRUE(Wait::Until(Wait::kLong,
                            [&] {
                              const std::vector<std::vector<int>> now = map.LevelsSeenIn(game);
                              // Two reads alike: nothing falls any more.
                              const bool resting = Full(now) && now == seen;
                              seen = now;
                              return resting;
                            }))
        << "merge " << merge;
    const std::optional<BoardBot::Cells> pair = SeenPair(model, seen);
    if (!pair) break;
    pilot.PlayChain(*pair);
    keys.Send();
    ASSERT_TRUE(Wait::Until(Wait::kLong, [&] { return map.LevelsSeenIn(game) != seen; }))
        << "merge " << merge << ": " << game.Shot("merge");
    ++merges;
  }
  EXPECT_EQ(merges, 3) << "no pair to link on the board: " << game.Shot("no-pair");

  // The pause, the settings from it, and back to the game.
  pilot.Back();
  keys.Send();
  map.model().StepSeconds(1);
  const std::string resume = "PausePanel/Card/Resume";
  ASSERT_TRUE(Wait::Steady(Wait::kLong, [&] { return map.ViewSeenIn(game, resume); })) << game.Shot("pause");
  ASSERT_TRUE(pilot.FocusOn("PausePanel/Card/Setting"));
  pilot.Press();
  keys.Send();
  map.model().StepSeconds(1);
  const std::string close = "SettingPanel/Card/Close";
  ASSERT_TRUE(Wait::Steady(Wait::kLong, [&] { return map.ViewSeenIn(game, "SettingPanel/Card"); }))
      << game.Shot("settings");
  ASSERT_TRUE(pilot.FocusOn(close));
  pilot.Press();
  keys.Send();
  map.model().StepSeconds(1);
  ASSERT_TRUE(Wait::Steady(Wait::kLong, [&] { return map.ViewSeenIn(game, resume); })) << game.Shot("pause-again");
  ASSERT_TRUE(pilot.FocusOn(resume));
  pilot.Press();
  keys.Send();
  ASSERT_TRUE(Wait::Until(Wait::kLong, [&] { return Full(map.LevelsSeenIn(game)); })) << game.Shot("resumed");

  ASSERT_EQ(game.Quit(), 0) << game.Output();
  const json state = game.Dump();
  ASSERT_TRUE(state.is_object()) << game.Output();
  EXPECT_EQ(state["user"]["guideStep"], GameUser::kGuideDone);
  EXPECT_GT(state["score"]["target"].get<int64_t>(), tutorialScore) << "no merge of the first game";
  EXPECT_TRUE(GameWindow::Shows(state, "GamePanel")) << state["panels"].dump();
  for (const char* gone : {"PausePanel", "SettingPanel"})
    EXPECT_FALSE(GameWindow::Shows(state, gone)) << state["panels"].dump();
}

}  // namespace
}  // namespace qm
