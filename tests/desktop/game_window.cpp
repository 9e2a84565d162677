/*
 * Runs the installed game on a test's X server and works it as a person would, through the pointer
 * and the keyboard. Each start gets its own output, state dump and audio files, while saves and
 * settings stay in the shared home, so a later start finds what an earlier one left. WaitForWindow
 * must succeed before geometry, pointer input or screenshots are used, because they depend on
 * window_. Positions come in design coordinates and are turned into screen pixels from the
 * window's current geometry.
 */
#include "desktop/game_window.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "desktop/installed_game.h"
#include "desktop/wait.h"
#include "engine/sdl/frame_image.h"
#include "engine/ui/scene.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A fresh name in `home` for this start's files: start-1, start-2, ...
std::string NextStart(const std::string& home) {
  // The .txt file marks a number as taken. It is the child's output file, created at the spawn, so
  // the next window in the same home moves on from start-1 to start-2.
  for (int n = 1;; ++n) {
    std::string name = home + "/start-" + std::to_string(n);
    if (!fs::exists(name + ".txt")) return name;
  }
}

// The basic pause between input events, which gives the program time to see each one in a separate
// frame.
constexpr auto kHand = std::chrono::milliseconds(40);

}  // namespace

GameWindow::GameWindow(XServer& x, const std::string& home, std::vector<std::string> args)
    : x_(x), home_(home), start_(NextStart(home)), dump_(start_ + ".json"), audio_(start_ + ".audio") {
  // This creates home as well, which has to exist before the spawn opens the output file in it. A
  // runtime directory must be accessible to its owner only, hence the 0700.
  fs::create_directories(home_ + "/run");
  chmod((home_ + "/run").c_str(), 0700);
  args.insert(args.begin(), InstalledGame::Get().Program());
  // The caller's options end up between the program's path and these.
  args.insert(args.end(), {"--data-dir", home_ + "/saves", "--dump-state", dump_});
  const ChildProcess::Environment env = {
      {"DISPLAY", x_.Name()},
      {"HOME", home_},
      {"XDG_CONFIG_HOME", home_ + "/.config"},
      {"XDG_DATA_HOME", home_ + "/.local/share"},
      {"XDG_STATE_HOME", home_ + "/.local/state"},
      {"XDG_CACHE_HOME", home_ + "/.cache"},
      {"XDG_RUNTIME_DIR", home_ + "/run"},
      {"SDL_AUDIODRIVER", "disk"},
      {"SDL_DISKAUDIOFILE", audio_.File()},
      // Read only by a sanitizer build: a desktop library's
      // allocation kept for the process's life is no leak of ours.
      {"LSAN_OPTIONS", std::string("suppressions=") + QM_SOURCE_DIR + "/tests/desktop/lsan.supp"}};
  process_ = std::make_unique<ChildProcess>(args, env, start_ + ".txt");
}

// Destroying process_ stops the game if it still runs, so a test that fails early leaves none
// behind.
GameWindow::~GameWindow() = default;

bool GameWindow::WaitForWindow() {
  XClient& c = x_.Client();
  return Wait::Until(Wait::kLong,
                     [&] {
                       // An exit ends the wait at once instead of using up the whole limit; the
                       // check of window_ after the wait then turns it into a failure.
                       if (process_->Poll()) return true;
                       for (const XClient::WindowId w : c.WindowsOfPid(process_->Pid()))
                         if (c.Viewable(w) && c.State(w) == XClient::WmState::kNormal) window_ = w;
                       return window_ != XClient::kNoWindow;
                     }) &&
         window_ != XClient::kNoWindow;
}

XClient::Geometry GameWindow::Geometry() const { return x_.Client().WindowGeometry(window_); }

Vec2 GameWindow::ToWindow(Vec2 design) const {
  const XClient::Geometry g = Geometry();
  // One scale serves both axes, the smaller of the two ratios, so the whole design fits and is
  // centred. In a window of the design's height but twice its width the scale is 1, and design x 0
  // lands half a design width from the left edge.
  const float scale =
      std::min(static_cast<float>(g.width) / Scene::kDesignWidth, static_cast<float>(g.height) / Scene::kDesignHeight);
  return {static_cast<float>(g.width) / 2 + (design.x - Scene::kDesignWidth / 2) * scale,
          static_cast<float>(g.height) / 2 + (design.y - Scene::kDesignHeight / 2) * scale};
}

Vec2 GameWindow::ToScreen(Vec2 design) const {
  const XClient::Geometry g = Geometry();
  return ToWindow(design) + Vec2(static_cast<float>(g.x), static_cast<float>(g.y));
}

bool GameWindow::Iconic() const {
  const std::vector<std::string> net = x_.Client().NetWmState(window_);
  // Either sign is enough: the WM_STATE property or the hidden flag among the _NET_WM_STATE
  // entries.
  return x_.Client().State(window_) == XClient::WmState::kIconic ||
         std::find(net.begin(), net.end(), "_NET_WM_STATE_HIDDEN") != net.end();
}

XClient::Pixels GameWindow::Grab() const { return x_.Client().Grab(window_); }

std::string GameWindow::Shot(const std::string& name) const {
  const XClient::Pixels p = Grab();
  std::vector<uint32_t> argb(p.rgb.size());
  // The grabbed pixels get a full alpha byte so that the picture is opaque: 0x123456 becomes
  // 0xFF123456.
  std::transform(p.rgb.begin(), p.rgb.end(), argb.begin(), [](uint32_t rgb) { return 0xFF000000U | rgb; });
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const fs::path folder = fs::path(QM_BINARY_DIR) / "desktop-shots";
  fs::create_directories(folder);
  std::string file =
      (folder /
       ((test ? std::string(test->test_suite_name()) + "." + test->name() + "-" : std::string()) + name + ".png"))
          .string();
  std::string error;
  // Returns the error text in place of the path, so a failure message can print the result either
  // way.
  if (!FrameImage(p.width, p.height, std::move(argb)).SavePng(file, error)) return error;
  return file;
}

void GameWindow::Click(Vec2 design) {
  const Vec2 at = ToScreen(design);
  XClient& c = x_.Client();
  // The pointer rests on the spot before the press, and the button stays down for 80 ms.
  c.MoveTo(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y)));
  Wait::Pause(kHand);
  c.ButtonDown();
  Wait::Pause(kHand * 2);
  c.ButtonUp();
  Wait::Pause(kHand);
}

void GameWindow::Drag(const std::vector<Vec2>& design) {
  // With no points there is nowhere to press; a single point gives a press and release in place.
  if (design.empty()) return;
  XClient& c = x_.Client();
  Vec2 at = ToScreen(design.front());
  c.MoveTo(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y)));
  Wait::Pause(kHand);
  c.ButtonDown();
  Wait::Pause(kHand * 3);
  for (size_t i = 1; i < design.size(); ++i) {
    const Vec2 to = ToScreen(design[i]);
    // Steps of a few pixels, each seen in a frame of its own.
    constexpr int kSteps = 8;
    for (int s = 1; s <= kSteps; ++s) {
      // The last step, s = 8, lands on the point itself. One leg takes 8 * 25 = 200 ms, followed
      // by a rest of 120 ms on the point before the next leg.
      const Vec2 p = at + (to - at) * (static_cast<float>(s) / kSteps);
      c.MoveTo(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
      Wait::Pause(std::chrono::milliseconds(25));
    }
    at = to;
    Wait::Pause(kHand * 3);
  }
  c.ButtonUp();
  Wait::Pause(kHand);
}

void GameWindow::Key(const std::string& combination) {
  x_.Client().Key(combination);
  Wait::Pause(kHand * 2);
}

void GameWindow::Type(const std::string& text) {
  // xdotool maps a free key code to each character the keyboard lacks, as an input method would.
  ChildProcess xdotool({"xdotool", "type", "--delay", "80", "--", text}, {{"DISPLAY", x_.Name()}},
                       home_ + "/xdotool.txt");
  // If the limit passes first, the destructor of xdotool ends it. The text comes after "--", so
  // one that starts with a dash is still typed and not read as an option.
  xdotool.WaitExit(Wait::kLong);
}

std::optional<int> GameWindow::WaitExit(std::chrono::milliseconds limit) { return process_->WaitExit(limit); }

// Empty when the game has not ended within the default limit, so comparing the result with 0 fails
// for a hang as well as for a bad exit code.
std::optional<int> GameWindow::Quit() {
  Key("ctrl+q");
  return WaitExit();
}

nlohmann::json GameWindow::Dump() const {
  const std::string text = ReadFile(dump_);
  // A missing or empty file gives null, and malformed text gives a discarded value instead of an
  // exception; is_object() is false for both.
  return text.empty() ? nlohmann::json() : nlohmann::json::parse(text, nullptr, false);
}

bool GameWindow::Shows(const nlohmann::json& dump, const std::string& panel) {
  // A dump that is no object, or has no panels, is treated as showing nothing.
  const nlohmann::json& panels = dump.is_object() ? dump.value("panels", nlohmann::json()) : nlohmann::json();
  return panels.is_array() && std::find(panels.begin(), panels.end(), panel) != panels.end();
}

// This path lies under the XDG_STATE_HOME set in the constructor, so the two have to change
// together.
std::string GameWindow::Log() const { return ReadFile(home_ + "/.local/state/quillomar/quillomar.log"); }

std::string GameWindow::Output() const { return ReadFile(process_->OutputFile()); }

}  // namespace qm
