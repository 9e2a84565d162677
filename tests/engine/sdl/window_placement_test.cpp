#include "engine/sdl/window_placement.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/sdl/engine.h"
#include "engine/services/preference_store.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

TEST(WindowPlacement, TheFirstWindowIsUprightAndFitsTheUsableArea) {
  struct Case {
    SDL_Rect usable;
    WindowPlacement::Geometry expected;
  };
  const std::vector<Case> cases = {
      // A desktop with a top bar: 90 % of the usable height, 9:16, centred in the usable area.
      {{0, 40, 1920, 1040}, {696, 92, 527, 936, false}},
      {{0, 0, 800, 600}, {248, 30, 304, 540, false}},
      // A screen narrower than 9:16 of its height: the width decides.
      {{100, 0, 400, 2000}, {100, 644, 400, 711, false}},
  };
  for (const Case& c : cases) {
    const WindowPlacement::Geometry g = WindowPlacement::FirstFit(c.usable);
    EXPECT_EQ(g.x, c.expected.x) << c.usable.w << "x" << c.usable.h;
    EXPECT_EQ(g.y, c.expected.y) << c.usable.w << "x" << c.usable.h;
    EXPECT_EQ(g.width, c.expected.width) << c.usable.w << "x" << c.usable.h;
    EXPECT_EQ(g.height, c.expected.height) << c.usable.w << "x" << c.usable.h;
    EXPECT_LE(g.height, c.usable.h * 9 / 10);
  }
}

// A real window on SDL's display-less video driver, the preferences in a temporary folder.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // No GL stack to load: this is about the window, not its drawing.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  }
  void TearDown() override { unsetenv("SDL_VIDEODRIVER"); }

  std::unique_ptr<Engine> Open() {
    Engine::Options options;
    options.placeWindow = true;
    std::string error;
    std::unique_ptr<Engine> engine = Engine::Create(options, error);
    EXPECT_TRUE(engine) << error;
    return engine;
  }
  static void Key(SDL_Keycode key, Uint16 mods) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mods;
    SDL_PushEvent(&e);
  }
  // The engine's one window.
  static SDL_Window* TheWindow() {
    for (Uint32 id = 1; id < 64; ++id)
      if (SDL_Window* window = SDL_GetWindowFromID(id)) return window;
    return nullptr;
  }

  TempFolder dir;
};

TEST_F(WindowTest, FullscreenKeysQuitKeyAndTheWindowComesBackAsItWasLeft) {
  PreferenceStore store(dir.path().string());
  std::unique_ptr<Engine> engine = Open();
  ASSERT_TRUE(engine);
  SDL_Window* window = TheWindow();
  ASSERT_NE(window, nullptr);
  // The first window: fitted to the display, upright, with the minimum size set.
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  EXPECT_GT(h, w);
  int minW = 0, minH = 0;
  SDL_GetWindowMinimumSize(window, &minW, &minH);
  EXPECT_EQ(minW, WindowPlacement::kMinWidth);
  EXPECT_EQ(minH, WindowPlacement::kMinHeight);

  // The player moves and resizes the window once it is up.
  engine->Frame();
  SDL_SetWindowSize(window, 500, 700);
  SDL_SetWindowPosition(window, 30, 20);
  SDL_Event moved{};
  moved.type = SDL_WINDOWEVENT;
  moved.window.event = SDL_WINDOWEVENT_MOVED;
  SDL_PushEvent(&moved);
  Key(SDLK_F11, KMOD_NONE);
  engine->Frame();
  EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u);
  Key(SDLK_RETURN, KMOD_LALT);
  engine->Frame();
  EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u);
  SDL_GetWindowSize(window, &w, &h);
  EXPECT_EQ(w, 500);
  EXPECT_EQ(h, 700);
  Key(SDLK_F11, KMOD_NONE);
  engine->Frame();
  EXPECT_FALSE(engine->QuitRequested());
  Key(SDLK_q, KMOD_LCTRL);
  engine->Frame();
  EXPECT_TRUE(engine->QuitRequested());
  engine.reset();
  EXPECT_EQ(store.GetInt(WindowPlacement::kWidth), 500);
  EXPECT_EQ(store.GetInt(WindowPlacement::kHeight), 700);
  EXPECT_EQ(store.GetInt(WindowPlacement::kFullscreen), 1);

  // The next start: fullscreen again, and back at 500 x 700 when it is left.
  engine = Open();
  ASSERT_TRUE(engine);
  window = TheWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u);
  Key(SDLK_F11, KMOD_NONE);
  engine->Frame();
  SDL_GetWindowSize(window, &w, &h);
  EXPECT_EQ(w, 500);
  EXPECT_EQ(h, 700);
  int x = 0, y = 0;
  SDL_GetWindowPosition(window, &x, &y);
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, 20);
}

}  // namespace
}  // namespace qm
