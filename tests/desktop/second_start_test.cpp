#include <gtest/gtest.h>

#include <string>

#include "desktop/child_process.h"
#include "desktop/game_window.h"
#include "desktop/view_map.h"
#include "desktop/wait.h"
#include "desktop/x_server.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

constexpr const char* kDecline = "DontDestroyOnLoad/Ads/Consent/Card/Decline";

// The player minimises the game and starts it again from the desktop's menu: the running game
// comes back to the front as it was, and the second start ends without a window of its own.
TEST(SecondStartJourney, ASecondStartBringsTheFirstWindowForwardAndEnds) {
  TempFolder dir;
  XServer x(dir.File("x"));
  ViewMap map;
  const std::string home = dir.File("person");
  GameWindow first(x, home);
  ASSERT_TRUE(first.WaitForWindow()) << first.Output();
  ASSERT_TRUE(Wait::Steady(Wait::kLong, [&] { return map.ViewSeenIn(first, kDecline); })) << first.Shot("consent");

  // The window's minimise button, as the window manager offers it.
  ChildProcess minimise({"xdotool", "windowminimize", std::to_string(first.Id())}, {{"DISPLAY", x.Name()}},
                        home + "/xdotool.txt");
  minimise.WaitExit(Wait::kLong);
  ASSERT_TRUE(Wait::Until(Wait::kLong, [&] { return first.Iconic(); })) << first.Shot("minimised");

  GameWindow second(x, home);
  ASSERT_EQ(second.WaitExit(), 0) << second.Output();
  // Both copies write one log; the second says there why it ended.
  const std::string said = second.Log();
  EXPECT_NE(said.find("single copy: Quillomar already runs on the data folder " + home + "/saves (process " +
                      std::to_string(first.Process().Pid()) + "); its window was brought to the front"),
            std::string::npos)
      << said;

  ASSERT_TRUE(Wait::Until(Wait::kLong, [&] { return !first.Iconic() && x.Client().ActiveWindow() == first.Id(); }))
      << first.Shot("forward");
  // The same game, still asking its question; one window of the game on the desktop.
  EXPECT_TRUE(Wait::Steady(Wait::kLong, [&] { return map.ViewSeenIn(first, kDecline); })) << first.Shot("after");
  EXPECT_EQ(x.Client().WindowsOfClass("quillomar").size(), 1u);
  EXPECT_NE(first.Log().find("window: brought to the front for a second start"), std::string::npos) << first.Log();
  EXPECT_EQ(first.Quit(), 0) << first.Output();
}

}  // namespace
}  // namespace qm
