#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/engine_screen_capture.h"
#include "app/game_scenes.h"
#include "app/game_session.h"
#include "app/replay/replay_action.h"
#include "app/replay/replay_runner.h"
#include "app/scene_registry.h"
#include "engine/sdl/audio_output.h"
#include "engine/sdl/engine.h"
#include "engine/sdl/frame_image.h"
#include "engine/services/preference_store.h"
#include "engine/services/settings.h"
#include "support/temp_folder.h"

namespace qm {

class Game;
class OffscreenGl;

// The real game offscreen for a test: the engine at a fixed 1/60 s per frame with no pacing,
// the game scene, and the scripted input of the replay runner. Every input helper plays its
// action to the end (a tap takes one frame, a drag three frames per cell plus one), so the
// next line of the test sees its effect.
class GameHarness {
 public:
  struct Options {
    int width = 540;
    int height = 960;
    uint32_t seed = 1;
    // Start as if the player record held this tutorial step (none: the record's own).
    std::optional<int32_t> guideStep;
    // Where the preference store lives; empty: the store the test opened, else (with the game)
    // a fresh folder of the harness's own. Two harnesses on one folder, one after the other,
    // are two starts of the program.
    std::string dataDir;
    // Drawn by GL (OffscreenGl) instead of SDL's software renderer; OffscreenGl::Drawing says
    // whether SDL could.
    bool gl = false;
    // False: the engine and an empty scene only.
    bool buildGame = true;
    // With buildGame: the program's own scenes, made as the program makes them (the loading
    // panel, then the Game scene with every panel, on the menu; --seed's periodic reseeds; the
    // pictures it takes land in the data folder) instead of the bare game screen playing at
    // once. session() is there once the Game scene is.
    bool scenes = false;
    // With scenes: the stock of each tip at start, as --tips.
    std::optional<int32_t> tips;
    // With scenes: the deployment settings before anything reads them (as a settings file or
    // --sandbox would make them).
    std::function<void(Settings&)> configure;
  };

  // The engine and an empty scene: a test builds its own parts.
  static Options Bare();

  GameHarness();
  explicit GameHarness(const Options& options);
  ~GameHarness();
  GameHarness(const GameHarness&) = delete;
  GameHarness& operator=(const GameHarness&) = delete;

  Engine& engine() { return *engine_; }
  Scene& scene() { return engine_->scene(); }
  // The game's world; only with buildGame (with scenes, once the Game scene is up), or once
  // UseSession named one.
  GameSession& session();
  // The game's world of scenes built on this harness's engine (the program's Game scene).
  void UseSession(GameSession& session) { session_ = &session; }
  Game& game() { return session().game(); }
  ReplayRunner& replay() { return *replay_; }

  void StepFrames(int64_t n);
  // Seconds at 60 frames per second, to the nearest frame.
  void StepSeconds(double seconds);

  // The pointer at window pixels, each in a frame of its own.
  void PointerDown(Vec2 px);
  void PointerMove(Vec2 px);
  void PointerUp(Vec2 px);
  // Press on the first cell's centre, pass through each cell's centre (one every 3 frames),
  // release on the last.
  void DragCells(const std::vector<ReplayAction::Cell>& cells);
  // Press and release on a cell's centre in the same frame.
  void TapCell(int32_t column, int32_t row);
  // Clicks the button at `path` from the canvas root; false when there is no shown,
  // interactable button there.
  bool Press(const std::string& path);
  void TypeText(const std::string& text);
  void BackKey();
  // The text of the label at `path` from the canvas root; a note saying so when there is none.
  std::string LabelText(const std::string& path);
  // The window minimised (the focus leaves, the program goes to the background) and restored.
  void Background() { SetWindowShown(false); }
  void Foreground() { SetWindowShown(true); }
  void SetWindowShown(bool shown);
  // The focus alone: another window in front, then this one again.
  void SetFocus(bool hasFocus);
  // Plays a replay file's text; false with `error` set when it does not parse.
  [[nodiscard]] bool PlayReplay(const std::string& json, std::string& error);
  void Play(const ReplayAction& action);

  // A cell's centre in window pixels.
  Vec2 CellCenter(int32_t column, int32_t row);
  // The last frame drawn (the frames stepped so far draw whenever something changed).
  FrameImage Screenshot() const { return engine_->LastFrame(); }

 private:
  // Declared first: the driver's choice outlives the window, the store and the (silent) sound
  // the scene.
  std::unique_ptr<OffscreenGl> gl_;
  std::unique_ptr<TempFolder> ownDataDir_;
  std::unique_ptr<PreferenceStore> store_;
  std::unique_ptr<AudioOutput> audio_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<Settings> settings_;
  std::unique_ptr<EngineScreenCapture> capture_;
  std::unique_ptr<SceneRegistry> registry_;
  std::unique_ptr<GameScenes> scenes_;
  GameSession* session_ = nullptr;
  std::unique_ptr<ReplayRunner> replay_;
};

}  // namespace qm
