#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/callback_list.h"
#include "engine/core/scheduler.h"
#include "engine/core/tween_runner.h"
#include "engine/sdl/frame_image.h"
#include "engine/sdl/gamepads.h"
#include "engine/sdl/renderer.h"
#include "engine/sdl/sdl_library.h"
#include "engine/sdl/startup_notice.h"
#include "engine/sdl/window_placement.h"
#include "engine/ui/frame_step.h"
#include "engine/ui/scene.h"

namespace qm {

class Clipboard;
class DisplayWatch;
class HostWindow;

// The frame loop: owns the world (scheduler, tweens, scene) and the renderer and runs each frame
// in the world's order (FrameStep), with its own work at the hooks: input (window events, then
// scripted input) before the clock; after the tweens, service polls -> the focus ring follows
// its control -> draw (only when something changed); screen captures after the end-of-frame
// routines.
//
// In a window a frame lasts the measured wall time (the clock clamps stalls), and when a frame
// changed nothing and nothing is under way (no tween, no pointer held, no routine or ask for the
// next frame) the loop sleeps in the event queue until the next input or until the next routine,
// delayed call or ask is due; the time slept counts in full. Offscreen (and in a window with
// `fixedStep`) every frame is exactly 1/60 s of game time; offscreen frames are paced to 60 per
// second of wall time unless `fast`.
class Engine {
 public:
  static constexpr int kFramesPerSecond = 60;
  static constexpr float kFrameSeconds = 1.0f / kFramesPerSecond;

  struct Options {
    bool offscreen = false;
    bool fast = false;  // offscreen: no pacing
    // A window's frames too last exactly 1/60 s of game time, however long they took: a test
    // drawing in a real window plays the same frames as offscreen.
    bool fixedStep = false;
    int width = 540;
    int height = 960;
    // A window placed where the player left it (or fitted to the display the first time),
    // instead of width x height centred.
    bool placeWindow = false;
    std::string title;                                            // empty: the program's name (AppIdentity::name)
    RenderTarget::Backend backend = RenderTarget::Backend::Auto;  // a window's
  };

  // nullptr with `error` set when SDL, the window or the renderer cannot be had.
  [[nodiscard]] static std::unique_ptr<Engine> Create(const Options& options, std::string& error);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The running engine, or nullptr.
  static Engine* Main() { return main_; }

  [[nodiscard]] const Options& options() const { return options_; }
  Scene& scene() { return world_.scene(); }
  [[nodiscard]] const Scene& scene() const { return world_.scene(); }
  Scheduler& scheduler() { return world_.scheduler(); }
  TweenRunner& tweens() { return world_.tweens(); }
  Renderer& renderer() { return *renderer_; }

  // Scripted input (replays, the test harness) feeds the scene from here, in the input phase
  // after the window's events.
  CallbackList<> onInput;
  // Services that deliver completions on the frame loop (HTTP, web view, ads) poll from here.
  CallbackList<> onPoll;
  // The display went away under the window (the desktop session ended): the program ends once
  // these have run, from inside the event wait, so they may not touch the window.
  CallbackList<> onDisplayLost;

  // From any thread: the next frame shows the window (restored when minimised) and asks the
  // desktop to bring it to the front.
  void RequestComeForward() const;

  // Runs one frame now, without pacing. True when it drew.
  bool Frame();
  // Sleeps (taking window events as they come) until the next frame is due.
  void WaitForNextFrame();
  // Frames, paced, until Quit() or a quit event, or until `maxFrames` frames ran in all (0: no limit).
  void Run(int64_t maxFrames);
  void Quit() { quit_ = true; }
  [[nodiscard]] bool QuitRequested() const { return quit_; }
  [[nodiscard]] int64_t FrameCount() const { return frames_; }

  // A new output size, as when the window is resized.
  void Resize(int width, int height);
  // `done` gets the frame drawn by this frame, in its capture phase (the next frame's when asked
  // after it).
  void RequestCapture(std::function<void(const FrameImage&)> done);
  // The last frame drawn.
  [[nodiscard]] FrameImage LastFrame() const { return renderer_->Read(); }

 private:
  Engine(const Options& options, std::unique_ptr<SdlLibrary> sdl);
  void ReadInput();
  // The frame's work after the tweens: service polls, the focus ring, drawing.
  void PollAndDraw();
  void Handle(const SDL_Event& e);
  void HandleMouseButton(const SDL_MouseButtonEvent& button);
  void HandleMouseMotion(const SDL_MouseMotionEvent& motion);
  void HandleFinger(const SDL_TouchFingerEvent& finger);
  void HandleWheel(const SDL_MouseWheelEvent& wheel);
  // True when the window placement took the key (its own keys, or a quit).
  [[nodiscard]] bool PlacementTakes(const SDL_KeyboardEvent& key);
  void HandleWindow(const SDL_WindowEvent& window);
  void HandleKey(const SDL_KeyboardEvent& key);
  // The clipboard's text into the focused field, as typed.
  void Paste();
  void ComeForward();
  void FlushShown();
  void RunCaptures();
  // Nothing changed in the last frame and nothing needs the next one soon.
  [[nodiscard]] bool Idle(bool drew) const;
  // Sleeps until an event arrives or the next wake is due.
  void Sleep();

  static inline Engine* main_ = nullptr;
  Options options_;
  std::unique_ptr<SdlLibrary> sdl_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<HostWindow> host_;  // with a window: other programs' windows placed over it
  std::unique_ptr<Clipboard> clipboard_;
  std::unique_ptr<WindowPlacement> placement_;  // a window's, not offscreen
  StartupNotice startup_;
  std::unique_ptr<DisplayWatch> displayWatch_;  // a window's
  FrameStep world_;
  Gamepads pads_;
  std::vector<SDL_Event> waiting_;  // events taken while waiting for the frame
  std::vector<std::function<void(const FrameImage&)>> captures_;
  std::chrono::steady_clock::time_point frameStart_{};
  std::chrono::steady_clock::time_point nextDue_{};
  float slept_ = 0;  // seconds slept on purpose since the last frame began
  int64_t frames_ = 0;
  // Frames of a window run at the 60 Hz pace (not after a sleep), and the 60 Hz slots they let
  // pass without a new frame: the steadiness of what moves.
  int64_t pacedFrames_ = 0;
  int64_t missedSlots_ = 0;
  int64_t trimmedAt_ = 0;  // the draw count when the heap was last given back
  bool drew_ = false;      // by the frame under way
  SDL_FingerID finger_ = 0;
  bool fingerDown_ = false;
  bool quit_ = false;
  uint32_t comeForwardEvent_ = 0;  // SDL's event type of RequestComeForward
  // Shown (true) or minimised or hidden (false) by this frame's window events, not yet applied.
  std::optional<bool> shownPending_;
};

}  // namespace qm
