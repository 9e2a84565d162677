#include <gtest/gtest.h>
#include <sys/types.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/game_window.h"
#include "desktop/wait.h"
#include "desktop/x_server.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

std::string Command(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  std::getline(in, name);
  return name;
}

// What the journeys stand on, against what the desktop itself says: the window found both ways,
// its first size, minimised and restored by the window manager as a taskbar does it, and no
// process left once the game has quit.
TEST(DesktopHarnessTest, TheWindowIsFoundSizedMinimisedAndRestoredAndNothingIsLeftRunning) {
  TempFolder dir;
  XServer x(dir.File("x"), 1920, 1080);
  GameWindow game(x, dir.File("person"));
  ASSERT_TRUE(game.WaitForWindow()) << game.Output();
  XClient& c = x.Client();
  const std::vector<XClient::WindowId> byClass = c.WindowsOfClass("quillomar");
  EXPECT_NE(std::find(byClass.begin(), byClass.end(), game.Id()), byClass.end());
  EXPECT_EQ(c.Title(game.Id()), "Quillomar");
  // A first start: upright, 90 % of the screen's height.
  const XClient::Geometry g = game.Geometry();
  EXPECT_EQ(g.height, c.ScreenHeight() * 9 / 10);
  EXPECT_EQ(g.width, 547);
  EXPECT_FALSE(game.Iconic());

  std::vector<pid_t> helpers = game.Process().Descendants();
  EXPECT_TRUE(std::any_of(helpers.begin(), helpers.end(), [](pid_t p) { return Command(p) == "quillomar-sandb"; }))
      << "no sandbox among " << helpers.size() << " helpers";

  for (const char* action : {"windowminimize", "windowactivate"}) {
    ChildProcess xdotool({"xdotool", action, std::to_string(game.Id())}, {{"DISPLAY", x.Name()}},
                         dir.File("xdotool.txt"));
    EXPECT_EQ(xdotool.WaitExit(Wait::kLong), 0);
    const bool minimise = std::string(action) == "windowminimize";
    EXPECT_TRUE(Wait::Until(Wait::kLong, [&] { return game.Iconic() == minimise; })) << action;
    const std::vector<std::string> net = c.NetWmState(game.Id());
    EXPECT_EQ(std::find(net.begin(), net.end(), "_NET_WM_STATE_HIDDEN") != net.end(), minimise) << action;
  }
  EXPECT_TRUE(Wait::Until(Wait::kLong, [&] { return c.ActiveWindow() == game.Id(); }));

  ASSERT_EQ(game.Quit(), 0) << game.Output();
  for (const pid_t p : helpers)
    EXPECT_FALSE(std::filesystem::exists("/proc/" + std::to_string(p))) << "left running: " << p << " " << Command(p);
}

}  // namespace
}  // namespace qm
