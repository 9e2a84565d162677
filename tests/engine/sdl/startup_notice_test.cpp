#include "engine/sdl/startup_notice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/app_identity.h"
#include "engine/sdl/sdl_library.h"

namespace qm {
namespace {

TEST(StartupNotice, TakesTheLaunchersIdAndQuotesItInTheRemoveMessage) {
  setenv("DESKTOP_STARTUP_ID", "launcher-12_TIME34", 1);
  const StartupNotice notice;
  EXPECT_EQ(notice.Id(), "launcher-12_TIME34");
  // Programs started later (the browser, a link's program) must not complete it again.
  EXPECT_EQ(std::getenv("DESKTOP_STARTUP_ID"), nullptr);
  EXPECT_EQ(StartupNotice().Id(), "");

  struct Case {
    const char* id;
    const char* message;
  };
  const Case cases[] = {
      {"plain_TIME1", R"(remove: ID="plain_TIME1")"},
      {"with space", R"(remove: ID="with space")"},
      {R"(q"uo\te)", R"(remove: ID="q\"uo\\te")"},
  };
  for (const Case& c : cases) EXPECT_EQ(StartupNotice::RemoveMessage(c.id), c.message) << c.id;
}

// SDL takes the Wayland app id from the environment: the desktop entry's name, unless the
// person set one.
TEST(StartupNotice, TheWaylandAppIdIsTheDesktopEntrysName) {
  const AppIdentity saved = AppIdentity::Current();
  AppIdentity other = saved;
  other.desktopId = "org.example.Other";
  AppIdentity::Set(other);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  unsetenv("SDL_VIDEO_WAYLAND_WMCLASS");
  {
    const SdlLibrary sdl(true);
    const char* id = std::getenv("SDL_VIDEO_WAYLAND_WMCLASS");
    ASSERT_NE(id, nullptr);
    EXPECT_STREQ(id, "org.example.Other");
  }
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", "mine", 1);
  {
    const SdlLibrary sdl(true);
    EXPECT_STREQ(std::getenv("SDL_VIDEO_WAYLAND_WMCLASS"), "mine");
  }
  unsetenv("SDL_VIDEO_WAYLAND_WMCLASS");
  unsetenv("SDL_VIDEODRIVER");
  AppIdentity::Set(saved);
}

}  // namespace
}  // namespace qm
