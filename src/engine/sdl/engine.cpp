#include "engine/sdl/engine.h"

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <thread>

#include "engine/core/app_identity.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/sdl/display_watch.h"
#include "engine/sdl/sdl_clipboard.h"
#include "engine/sdl/sdl_host_window.h"
#include "engine/sdl/window_icon.h"
#include "engine/services/clipboard.h"
#include "engine/ui/view.h"

namespace qm {
namespace {
using SteadyClock = std::chrono::steady_clock;
constexpr auto kFrame = std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(1.0 / 60));
constexpr int kMappedBytes = 128 * 1024;
// Frames drawn between two givings back of the heap: at most about one a second while animating.
constexpr int64_t kDrawsBetweenTrims = 30;

// One event type for the whole run: SDL hands out a limited number and never takes them back.
uint32_t ComeForwardEventType() {
  static const uint32_t type = SDL_RegisterEvents(1);
  return type;
}
}  // namespace

std::unique_ptr<Engine> Engine::Create(const Options& options, std::string& error) {
  if (options.width < 1 || options.height < 1) {
    error = "the window size must be positive";
    return nullptr;
  }
  // Pixel buffers (layers, copies, texts) come and go with what shows: mapped from the system
  // and given back when freed. Left to itself, the C library raises the threshold to the largest
  // buffer freed and keeps every later one in a heap that never shrinks.
  mallopt(M_MMAP_THRESHOLD, kMappedBytes);
  auto sdl = std::make_unique<SdlLibrary>(!options.offscreen);
  if (!sdl->ok()) {
    error = sdl->error();
    return nullptr;
  }
  WindowPlacement::Geometry place{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width, options.height, false};
  if (!options.offscreen && options.placeWindow) place = WindowPlacement::Initial();
  std::unique_ptr<RenderTarget> target =
      options.offscreen
          ? RenderTarget::OpenOffscreen(options.width, options.height, error)
          : RenderTarget::OpenWindow(options.title.empty() ? AppIdentity::Current().name : options.title,
                                     {place.x, place.y, place.width, place.height}, options.backend, error);
  if (!target) return nullptr;
  std::unique_ptr<Engine> engine(new Engine(options, std::move(sdl)));
  if (SDL_Window* window = target->window()) {
    WindowIcon::Apply(window);
    engine->startup_.Mark(window);
    engine->placement_ = std::make_unique<WindowPlacement>(window, place);
  }
  engine->renderer_ = std::make_unique<Renderer>(std::move(target));
  if (SDL_Window* window = engine->renderer_->target().window()) {
    engine->host_ = std::make_unique<SdlHostWindow>(window);
    Engine* raw = engine.get();
    engine->displayWatch_ = std::make_unique<DisplayWatch>(window, [raw] { raw->onDisplayLost.Invoke(); });
  }
  engine->comeForwardEvent_ = ComeForwardEventType();
  // The program's clipboard (copy, and Ctrl+V / Shift+Insert into a field), unless one is there.
  if (!Clipboard::Main()) engine->clipboard_ = std::make_unique<SdlClipboard>();
  int w = options.width;
  int h = options.height;
  engine->renderer_->target().WindowPixelSize(w, h);
  engine->scene().SetScreenSize(w, h);
  return engine;
}

// The hooks capture this and use renderer_, which is still null here; Create sets it before anyone
// can run a frame.
Engine::Engine(const Options& options, std::unique_ptr<SdlLibrary> sdl)
    : options_(options),
      sdl_(std::move(sdl)),
      world_(FrameStep::Hooks{[this] { ReadInput(); }, [this] { PollAndDraw(); }, [this] { RunCaptures(); }}) {
  Clock::Reset();
  main_ = this;
}

Engine::~Engine() {
  displayWatch_.reset();
  if (placement_) placement_->Save();
  if (main_ == this) main_ = nullptr;
}

bool Engine::Frame() {
  const auto now = SteadyClock::now();
  float step = kFrameSeconds;
  if (!options_.offscreen && !options_.fixedStep && frames_ > 0)
    step = std::chrono::duration<float>(now - frameStart_).count();
  frameStart_ = now;
  const float slept = std::min(slept_, step);
  slept_ = 0;

  drew_ = false;
  world_.Run(step - slept, slept);
  // What drawing freed below the mapping threshold (texts, copies, as what shows comes and goes)
  // stays in the heap until given back; a frame with nothing to draw has the time for it.
  if (!drew_ && renderer_->DrawCount() - trimmedAt_ >= kDrawsBetweenTrims) {
    malloc_trim(0);
    trimmedAt_ = renderer_->DrawCount();
  }
  ++frames_;
  return drew_;
}

void Engine::PollAndDraw() {
  onPoll.Invoke();
  scene().Navigator().Update();
  drew_ = renderer_->DrawIfChanged(scene());
  if (drew_ && !options_.offscreen && renderer_->DrawCount() == 1) {
    Log::Info("window: first frame shown " + std::to_string(std::lround(Clock::RealtimeSinceStartup() * 1000)) +
              " ms after start");
    startup_.Complete(renderer_->target().window());
  }
}

void Engine::ReadInput() {
  std::vector<SDL_Event> waiting;
  waiting.swap(waiting_);
  for (const SDL_Event& e : waiting) Handle(e);
  SDL_Event e;
  while (SDL_PollEvent(&e)) Handle(e);
  pads_.Flush(scene());
  // Applied once the queue is empty, so of several shows and hides only the last one counts.
  FlushShown();
  onInput.Invoke();
}

void Engine::FlushShown() {
  if (shownPending_) scene().SetForeground(*shownPending_);
  shownPending_.reset();
}

void Engine::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: quit_ = true; break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: HandleMouseButton(e.button); break;
    case SDL_MOUSEMOTION: HandleMouseMotion(e.motion); break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: HandleFinger(e.tfinger); break;
    case SDL_MOUSEWHEEL: HandleWheel(e.wheel); break;
    case SDL_KEYDOWN:
      if (!PlacementTakes(e.key)) HandleKey(e.key);
      break;
    case SDL_TEXTINPUT: scene().TextInput(e.text.text); break;
    case SDL_WINDOWEVENT: HandleWindow(e.window); break;
    default:
      if (comeForwardEvent_ != 0 && e.type == comeForwardEvent_)
        ComeForward();
      else
        pads_.Handle(e, scene());
      break;
  }
}

void Engine::HandleMouseButton(const SDL_MouseButtonEvent& button) {
  // Fingers come through their own events; SDL's mouse copies of them are skipped.
  if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT) return;
  const Vec2 px = renderer_->target().PointsToPixels(static_cast<float>(button.x), static_cast<float>(button.y));
  if (button.type == SDL_MOUSEBUTTONDOWN)
    scene().PointerDown(px);
  else
    scene().PointerUp(px);
}

void Engine::HandleMouseMotion(const SDL_MouseMotionEvent& motion) {
  if (motion.which == SDL_TOUCH_MOUSEID) return;
  scene().PointerMove(renderer_->target().PointsToPixels(static_cast<float>(motion.x), static_cast<float>(motion.y)));
}

void Engine::HandleFinger(const SDL_TouchFingerEvent& finger) {
  // Only the first finger counts (one pointer, no multi-touch).
  if (finger.type == SDL_FINGERDOWN && !fingerDown_) {
    fingerDown_ = true;
    finger_ = finger.fingerId;
  } else if (!fingerDown_ || finger.fingerId != finger_) {
    return;
  }
  const RenderTarget& target = renderer_->target();
  const Vec2 px{finger.x * static_cast<float>(target.width()), finger.y * static_cast<float>(target.height())};
  if (finger.type == SDL_FINGERDOWN) {
    scene().PointerDown(px, true);
  } else if (finger.type == SDL_FINGERMOTION) {
    scene().PointerMove(px, true);
  } else {
    fingerDown_ = false;
    scene().PointerUp(px, true);
  }
}

void Engine::HandleWheel(const SDL_MouseWheelEvent& wheel) {
  if (wheel.which == SDL_TOUCH_MOUSEID) return;
  const float flip = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
  scene().PointerWheel(
      renderer_->target().PointsToPixels(static_cast<float>(wheel.mouseX), static_cast<float>(wheel.mouseY)),
      {wheel.preciseX * flip, wheel.preciseY * flip});
}

bool Engine::PlacementTakes(const SDL_KeyboardEvent& key) {
  if (!placement_) return false;
  const WindowPlacement::KeyAction action = placement_->HandleKey(key);
  if (action == WindowPlacement::KeyAction::Quit) quit_ = true;
  return action != WindowPlacement::KeyAction::None;
}

void Engine::HandleWindow(const SDL_WindowEvent& window) {
  if (placement_) placement_->Track(window);
  RenderTarget& target = renderer_->target();
  switch (window.event) {
    // The window's state as it was when the focus moved: a restore comes before its focus.
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      FlushShown();
      scene().SetFocus(true);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      FlushShown();
      scene().SetFocus(false);
      break;
    // To the background and back: a restore after a minimise, a show after a hide. Only where
    // the window ends up counts, so the show, hide and show of opening a window is no return
    // (and a restore from maximised finds the program in the foreground already).
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN: shownPending_ = false; break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN: shownPending_ = true; break;
    case SDL_WINDOWEVENT_EXPOSED: target.Present(); break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      int w = 0, h = 0;
      target.WindowPixelSize(w, h);
      Resize(w, h);
      break;
    }
    default: break;
  }
}

void Engine::RequestComeForward() const {
  if (comeForwardEvent_ == 0 || comeForwardEvent_ == static_cast<uint32_t>(-1)) return;
  SDL_Event e{};
  e.type = comeForwardEvent_;
  SDL_PushEvent(&e);
}

void Engine::ComeForward() {
  SDL_Window* window = renderer_->target().window();
  if (!window) return;
  if ((SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) != 0) SDL_RestoreWindow(window);
  SDL_ShowWindow(window);
  SDL_RaiseWindow(window);
  Log::Info("window: brought to the front for a second start");
}

void Engine::Paste() {
  const Clipboard* clipboard = Clipboard::Main();
  if (!clipboard) return;
  const std::string text = clipboard->GetText();
  if (!text.empty()) scene().TextInput(text);
}

// Typed characters arrive separately as SDL_TEXTINPUT; this passes on the keys that act as
// commands. Ctrl+V is taken first and pastes again on each repeat while held.
void Engine::HandleKey(const SDL_KeyboardEvent& key) {
  const bool repeat = key.repeat != 0;
  if (key.keysym.sym == SDLK_v && (key.keysym.mod & KMOD_CTRL) != 0) {
    Paste();
    return;
  }
  // Editing keys and moves repeat while held, as in any text field; presses do not.
  const auto once = [&](Key k) {
    if (!repeat) scene().KeyInput(k);
  };
  switch (key.keysym.sym) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      if (!repeat) scene().BackKey();
      break;
    case SDLK_BACKSPACE: scene().KeyInput(Key::Backspace); break;
    case SDLK_DELETE: scene().KeyInput(Key::Delete); break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: once(Key::Enter); break;
    case SDLK_TAB: scene().KeyInput((key.keysym.mod & KMOD_SHIFT) != 0 ? Key::BackTab : Key::Tab); break;
    // Paste: the clipboard's text goes in as if typed, through each field's filter.
    case SDLK_INSERT:
      if ((key.keysym.mod & KMOD_SHIFT) != 0) Paste();
      break;
    case SDLK_LEFT: scene().KeyInput(Key::Left); break;
    case SDLK_RIGHT: scene().KeyInput(Key::Right); break;
    case SDLK_UP: scene().KeyInput(Key::Up); break;
    case SDLK_DOWN: scene().KeyInput(Key::Down); break;
    case SDLK_HOME: scene().KeyInput(Key::Home); break;
    case SDLK_END: scene().KeyInput(Key::End); break;
    case SDLK_SPACE: once(Key::Space); break;
    case SDLK_q: scene().KeyInput(Key::Q); break;
    case SDLK_w: scene().KeyInput(Key::W); break;
    case SDLK_e: scene().KeyInput(Key::E); break;
    case SDLK_a: scene().KeyInput(Key::A); break;
    case SDLK_s: scene().KeyInput(Key::S); break;
    case SDLK_d: scene().KeyInput(Key::D); break;
    case SDLK_1:
    case SDLK_KP_1: once(Key::Digit1); break;
    case SDLK_2:
    case SDLK_KP_2: once(Key::Digit2); break;
    case SDLK_3:
    case SDLK_KP_3: once(Key::Digit3); break;
    default: break;
  }
}

void Engine::Resize(int width, int height) {
  renderer_->Resize(width, height);
  scene().SetScreenSize(width, height);
}

void Engine::WaitForNextFrame() {
  const auto now = SteadyClock::now();
  nextDue_ += kFrame;
  if (!options_.offscreen) {
    ++pacedFrames_;
    if (nextDue_ < now) missedSlots_ += 1 + (now - nextDue_) / kFrame;
  }
  if (nextDue_ < now) nextDue_ = now;  // a late frame does not make the later ones hurry
  if (options_.offscreen) {
    if (!options_.fast) std::this_thread::sleep_until(nextDue_);
    return;
  }
  // Idle costs nothing: sleep in the event queue until the frame is due, keeping what arrives.
  for (auto t = now; t < nextDue_; t = SteadyClock::now()) {
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(nextDue_ - t).count();
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, static_cast<int>(ms))) waiting_.push_back(e);
  }
}

bool Engine::Idle(bool drew) const {
  // A frame that drew is followed by one more: what reacts to a change a frame late shows.
  if (options_.offscreen || drew || !waiting_.empty() || !captures_.empty()) return false;
  if (world_.tweens().Count() > 0 || scene().Pointer().held) return false;
  // A wake within one frame is left to normal pacing. With nothing scheduled the time is infinite,
  // which passes too.
  return world_.scheduler().SecondsToNextWake() > std::chrono::duration<double>(kFrame).count();
}

// Unlike WaitForNextFrame, this returns at the first event, so input is answered without waiting
// for the due time.
void Engine::Sleep() {
  const double wake = world_.scheduler().SecondsToNextWake();
  const auto start = SteadyClock::now();
  SDL_Event e;
  // Nothing is scheduled, so only an event can end the sleep.
  if (!std::isfinite(wake)) {
    if (SDL_WaitEvent(&e)) waiting_.push_back(e);
  } else {
    const auto due = start + std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(wake));
    for (auto t = start; t < due; t = SteadyClock::now()) {
      const auto ms = std::chrono::ceil<std::chrono::milliseconds>(due - t).count();
      // SDL takes the timeout as an int; a longer wait is cut to the largest one and the loop
      // continues with the rest.
      if (SDL_WaitEventTimeout(&e, static_cast<int>(std::min<int64_t>(ms, INT32_MAX)))) {
        waiting_.push_back(e);
        break;
      }
    }
  }
  const auto end = SteadyClock::now();
  // Handed to the next Frame, which reports it to the world as slept time.
  slept_ = std::chrono::duration<float>(end - start).count();
  // The next frame is due now; the ones after it keep their pace from here.
  nextDue_ = end;
}

void Engine::Run(int64_t maxFrames) {
  nextDue_ = SteadyClock::now();
  while (!quit_ && (maxFrames <= 0 || frames_ < maxFrames)) {
    const bool drew = Frame();
    if (quit_ || (maxFrames > 0 && frames_ >= maxFrames)) break;
    if (Idle(drew))
      Sleep();
    else
      WaitForNextFrame();
  }
  if (!options_.offscreen)
    Log::Info("window: " + std::to_string(pacedFrames_) + " frames at the 60 Hz pace, " + std::to_string(missedSlots_) +
              " slots missed");
}

void Engine::RequestCapture(std::function<void(const FrameImage&)> done) { captures_.push_back(std::move(done)); }

void Engine::RunCaptures() {
  if (captures_.empty()) return;
  std::vector<std::function<void(const FrameImage&)>> due;
  // Swapped out first, so a callback that asks for another capture lands in the next frame's list
  // and does not disturb this loop.
  due.swap(captures_);
  const FrameImage frame = renderer_->Read();
  if (frame.empty()) Log::Error("screen capture: the frame cannot be read");
  // All requests share one read, and they are called even when it failed, with an empty image.
  for (auto& done : due) done(frame);
}

}  // namespace qm
