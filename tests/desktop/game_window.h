#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "desktop/child_process.h"
#include "desktop/disk_audio.h"
#include "desktop/x_client.h"
#include "desktop/x_server.h"
#include "engine/core/math.h"

namespace qm {

// The installed game started in a window as a person starts it, and a person's hands on it.
// The window test harness, in one place:
//   XServer x(dir.File("x"));       a private Xvfb (-displayfd) and openbox; x.Client() is an
//                                   XClient: windows by PID or WM_CLASS, WM_STATE and
//                                   _NET_WM_STATE, pixels (Grab), XTest pointer and keys
//   ViewMap map;                    where views and cells are, in design points, from the
//                                   program's own scene built offscreen (the model); the model is
//                                   moved along with the journey (map.model().Press(...)), and
//                                   SeenIn / BoardSeenIn / DotsSeenIn tell what the window shows
//   GameWindow game(x, home);       `quillomar --sandbox --data-dir HOME/saves --dump-state ...`
//                                   installed by InstalledGame (cmake --install into a DESTDIR)
//   Wait::Until(limit, condition)   polls what a person would wait to see; never a fixed sleep
//
//   ASSERT_TRUE(game.WaitForWindow());
//   ASSERT_TRUE(Wait::Until(Wait::kLong, [&] { return map.SeenIn(game, map.Point("MenuPanel/Start")); }));
//   game.Click(map.Point("MenuPanel/Start"));   map.model().Press("MenuPanel/Start");
//   game.Drag({map.Cell(3, 3), map.Cell(3, 4)});
//   game.Key("Tab");  game.Key("ctrl+q");  game.Type("12/30");
//   int64_t mark = game.Audio().Size();  ...  game.Audio().SoundSince(mark)
//   ASSERT_EQ(game.Quit(), 0);                    // Ctrl+Q, as a person quits
//   nlohmann::json state = game.Dump();          // what --dump-state wrote at exit
//
// `home` is the person's: HOME, the XDG folders and the data folder sit inside it, so a second
// GameWindow on the same `home` is the same person starting the game again (each start's output,
// state and sound are HOME/start-N.txt, .json and .audio). Sound goes to a file through SDL's disk
// driver. Every process it started is ended by PID when it goes. Points are design points (x
// right, y down, 1080 x 1920 for the whole canvas), mapped to the window's pixels as the program
// fits its canvas: by the smaller ratio, centred.
class GameWindow {
 public:
  // The arguments a person gives; the data folder and the state dump are added.
  explicit GameWindow(XServer& x, const std::string& home, std::vector<std::string> args = {"--sandbox"});
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // Until the program's window is mapped and managed; false when it is not within a minute.
  [[nodiscard]] bool WaitForWindow();
  [[nodiscard]] XClient::WindowId Id() const { return window_; }
  [[nodiscard]] XClient::Geometry Geometry() const;
  // A design point in window pixels (from the client area's top-left) and on the screen.
  [[nodiscard]] Vec2 ToWindow(Vec2 design) const;
  [[nodiscard]] Vec2 ToScreen(Vec2 design) const;
  [[nodiscard]] bool Iconic() const;
  [[nodiscard]] XClient::Pixels Grab() const;
  // The window's pixels into a PNG file that outlives the test, for a person to look at when a
  // journey fails (BUILD/desktop-shots/SUITE.TEST-NAME.png); its path, or why there is none.
  std::string Shot(const std::string& name) const;

  // A click: the pointer moves there, presses and lets go, as a hand does.
  void Click(Vec2 design);
  // Presses on the first point, moves through the others in small steps, lets go on the last.
  void Drag(const std::vector<Vec2>& design);
  // Keys as XClient::Key names them ("Tab", "shift+Tab", "ctrl+q", "Return").
  void Key(const std::string& combination);
  // Text typed key by key (any Unicode), as a person types it.
  void Type(const std::string& text);

  // Until the program ends; its exit code, or nothing when it has not within `limit`.
  std::optional<int> WaitExit(std::chrono::milliseconds limit = std::chrono::seconds(60));
  // Ctrl+Q, as a person quits, and the exit code.
  std::optional<int> Quit();
  // What --dump-state wrote at exit (null when there is nothing).
  [[nodiscard]] nlohmann::json Dump() const;
  // The dump's "panels" list names `panel`.
  [[nodiscard]] static bool Shows(const nlohmann::json& dump, const std::string& panel);
  // The program's log file and its stdout and stderr.
  [[nodiscard]] std::string Log() const;
  [[nodiscard]] std::string Output() const;
  [[nodiscard]] const DiskAudio& Audio() const { return audio_; }
  ChildProcess& Process() { return *process_; }

 private:
  XServer& x_;
  std::string home_;
  std::string start_;  // this start's files: start-N.txt (output), .json (state), .audio
  std::string dump_;
  DiskAudio audio_;
  std::unique_ptr<ChildProcess> process_;
  XClient::WindowId window_ = XClient::kNoWindow;
};

}  // namespace qm
