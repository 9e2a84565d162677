#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "board/game.h"
#include "desktop/game_window.h"
#include "desktop/to_the_game.h"
#include "desktop/view_map.h"
#include "desktop/wait.h"
#include "desktop/x_server.h"
#include "state/game_user.h"
#include "support/board_bot.h"
#include "support/game_harness.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

// A new player's first start, with the mouse: the ads question answered, the menu's play button,
// the tutorial dragged to its end, and its merges heard on the sound card.
TEST(FirstStartJourney, TheConsentTheMenuAndTheTutorialByMouseWithItsMergesHeard) {
  TempFolder dir;
  XServer x(dir.File("x"));
  ViewMap map;
  GameWindow game(x, dir.File("person"));
  ASSERT_TRUE(game.WaitForWindow()) << game.Output();

  // The card over the menu answered, then the menu's play button.
  const std::string missed = ToTheGame::Walk(game, map);
  ASSERT_TRUE(missed.empty()) << missed;

  // The tutorial's layouts are fixed: the model plays the same boards, and tells the chains.
  BoardBot bot(map.model());
  int steps = 0;
  while (map.model().game().isGuide) {
    ASSERT_LT(steps, 10) << "the tutorial does not end";
    ASSERT_TRUE(Wait::Until(Wait::kLong, [&] { return map.BoardSeenIn(game); }))
        << "tutorial step " << steps << ": " << game.Shot("tutorial");
    const BoardBot::Cells chain = bot.FindChain();
    ASSERT_FALSE(chain.empty()) << "tutorial step " << steps;
    // Silence first, so what follows is the merge's.
    ASSERT_TRUE(Wait::Until(Wait::kLong, [&] { return game.Audio().QuietFor(std::chrono::milliseconds(300)); }));
    const int64_t mark = game.Audio().Size();
    std::vector<Vec2> points;
    for (const ReplayAction::Cell& c : chain) points.push_back(map.Cell(c[0], c[1]));
    game.Drag(points);
    ASSERT_TRUE(Wait::Until(Wait::kLong, [&] { return game.Audio().SoundSince(mark); }))
        << "no sound after the merge of tutorial step " << steps;
    map.model().DragCells(chain);
    bot.Settle();
    ++steps;
  }
  EXPECT_GE(steps, 3);

  // After the tutorial the board fills with the first real game.
  const auto& grid = map.model().game().dots;
  const int cells = static_cast<int>(grid.size() * grid.front().size());
  EXPECT_TRUE(Wait::Until(Wait::kLong, [&] {
    int dots = 0;
    for (const std::vector<int>& column : map.LevelsSeenIn(game))
      dots += static_cast<int>(std::count_if(column.begin(), column.end(), [](int l) { return l >= 0; }));
    return dots >= cells - 1;
  }));
  ASSERT_EQ(game.Quit(), 0) << game.Output();
  const nlohmann::json state = game.Dump();
  ASSERT_TRUE(state.is_object()) << game.Output();
  EXPECT_EQ(state["user"]["guideStep"], GameUser::kGuideDone);
  EXPECT_TRUE(GameWindow::Shows(state, "GamePanel")) << state["panels"].dump();
  EXPECT_EQ(state["board"]["columns"], grid.size());
  const std::string log = game.Log();
  EXPECT_NE(log.find("house ads: consent declined"), std::string::npos) << log;
  EXPECT_NE(log.find("sound: playing through disk"), std::string::npos) << log;
}

}  // namespace
}  // namespace qm
