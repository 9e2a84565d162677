#include "engine/sdl/window_placement.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/sdl/client_position.h"
#include "engine/services/preference_store.h"

namespace qm {
namespace {

bool Overlaps(const WindowPlacement::Geometry& g, const SDL_Rect& area) {
  const SDL_Rect r{g.x, g.y, g.width, g.height};
  SDL_Rect both;
  // A sliver is not enough: 64 x 64 pixels must be shared.
  return SDL_IntersectRect(&r, &area, &both) == SDL_TRUE && both.w >= 64 && both.h >= 64;
}

}  // namespace

WindowPlacement::Geometry WindowPlacement::FirstFit(const SDL_Rect& usable) {
  Geometry g;
  // For a usable area of 1600 x 1000 the height is 900, the width 506 (506.25 rounded), and the
  // corner lands at 547, 50.
  g.height = static_cast<int>(std::floor(static_cast<float>(usable.h) * kHeightShare));
  g.width = static_cast<int>(std::lround(static_cast<double>(g.height) * 9.0 / 16.0));
  // On a narrow area the width decides instead: 400 x 1000 gives 400 x 711.
  if (g.width > usable.w) {
    g.width = usable.w;
    g.height = static_cast<int>(std::lround(static_cast<double>(g.width) * 16.0 / 9.0));
  }
  g.width = std::max(1, g.width);
  g.height = std::max(1, g.height);
  g.x = usable.x + (usable.w - g.width) / 2;
  g.y = usable.y + (usable.h - g.height) / 2;
  return g;
}

WindowPlacement::Geometry WindowPlacement::OnScreen(const Geometry& saved) {
  SDL_Rect usable{0, 0, saved.width, saved.height};
  SDL_GetDisplayUsableBounds(0, &usable);
  bool placed = false;
  // The first display in SDL's order with enough overlap wins, even if a later one shares more.
  for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n && !placed; ++i) {
    SDL_Rect area;
    if (SDL_GetDisplayUsableBounds(i, &area) == 0 && Overlaps(saved, area)) {
      usable = area;
      placed = true;
    }
  }
  Geometry g = saved;
  // The lower bound shrinks with the display, so it cannot pass the upper one: a display 300 wide
  // gives exactly 300 despite kMinWidth.
  g.width = std::clamp(g.width, std::min(kMinWidth, usable.w), std::max(1, usable.w));
  g.height = std::clamp(g.height, std::min(kMinHeight, usable.h), std::max(1, usable.h));
  if (!placed) {
    g.x = usable.x + (usable.w - g.width) / 2;
    g.y = usable.y + (usable.h - g.height) / 2;
  }
  // Comes after the size is limited, since the right-hand bound depends on it: on a display 1920
  // wide starting at 0, a window 500 wide saved at x 1800 moves to 1420.
  g.x = std::clamp(g.x, usable.x, usable.x + usable.w - g.width);
  g.y = std::clamp(g.y, usable.y, usable.y + usable.h - g.height);
  return g;
}

WindowPlacement::Geometry WindowPlacement::Initial() {
  const PreferenceStore* store = PreferenceStore::Main();
  if (store && store->HasKey(kWidth) && store->HasKey(kHeight)) {
    Geometry saved;
    saved.x = static_cast<int>(store->GetInt(kX));
    saved.y = static_cast<int>(store->GetInt(kY));
    // Limited while still 64-bit, so a huge stored number cannot wrap when narrowed to int.
    saved.width = static_cast<int>(std::clamp<int64_t>(store->GetInt(kWidth), 1, 1 << 15));
    saved.height = static_cast<int>(std::clamp<int64_t>(store->GetInt(kHeight), 1, 1 << 15));
    saved.fullscreen = store->GetInt(kFullscreen) != 0;
    return OnScreen(saved);
  }
  SDL_Rect usable{0, 0, 540, 960};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
    Log::Warning(std::string("window: no display bounds: ") + SDL_GetError());
  return FirstFit(usable);
}

WindowPlacement::WindowPlacement(SDL_Window* window, const Geometry& geometry) : window_(window), windowed_(geometry) {
  // The window opened at its place: moved again to the same place, SDL would wait a tenth of a
  // second for the desktop to move it.
  SDL_SetWindowMinimumSize(window_, kMinWidth, kMinHeight);
  placePending_ = geometry.x != SDL_WINDOWPOS_CENTERED && !geometry.fullscreen;
  // Started fullscreen, the saved place is the windowed one: the unmapped window's own may be
  // off by the frame.
  if (geometry.fullscreen)
    Apply(true);
  else
    Remember();
}

WindowPlacement::KeyAction WindowPlacement::HandleKey(const SDL_KeyboardEvent& key) {
  // Holding the key down must not flip fullscreen back and forth.
  if (key.repeat) return KeyAction::None;
  const SDL_Keymod mods = static_cast<SDL_Keymod>(key.keysym.mod);
  const bool alt = (mods & KMOD_ALT) != 0;
  const bool ctrl = (mods & KMOD_CTRL) != 0;
  const SDL_Keycode sym = key.keysym.sym;
  if (sym == SDLK_F11 || (alt && !ctrl && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER))) {
    SetFullscreen(!Fullscreen());
    return KeyAction::ToggledFullscreen;
  }
  if (ctrl && !alt && sym == SDLK_q) return KeyAction::Quit;
  return KeyAction::None;
}

void WindowPlacement::Track(const SDL_WindowEvent& event) {
  if (placePending_ && event.event == SDL_WINDOWEVENT_SHOWN) {
    // Before the window was mapped the desktop's frame was unknown, and a frame placed where the
    // window should be pushes the window down by its title bar on every start; now it is known.
    placePending_ = false;
    int x = 0, y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    if (x != windowed_.x || y != windowed_.y) SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    return;
  }
  if (refitPending_ && (event.event == SDL_WINDOWEVENT_MOVED || event.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                        event.event == SDL_WINDOWEVENT_EXPOSED)) {
    // Out of fullscreen the desktop frames the window again, and the place asked for while it had
    // no frame put the frame there, pushing the window down by its title bar: asked again once
    // the frame is known, the window itself is where it was.
    int x = 0, y = 0;
    ClientPosition::Get(window_, x, y);
    if ((x == windowed_.x && y == windowed_.y) || ++refitTries_ > kRefitTries) {
      refitPending_ = false;
    } else {
      SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    }
    return;
  }
  if (event.event == SDL_WINDOWEVENT_MOVED || event.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
      event.event == SDL_WINDOWEVENT_RESTORED)
    Remember();
}

void WindowPlacement::Remember() {
  if (placePending_ || refitPending_) return;
  const Uint32 flags = SDL_GetWindowFlags(window_);
  if ((flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) != 0) return;
  ClientPosition::Get(window_, windowed_.x, windowed_.y);
  SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
}

// SDL_WINDOW_FULLSCREEN_DESKTOP includes this bit, so the desktop mode SetFullscreen uses is seen
// too.
bool WindowPlacement::Fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

void WindowPlacement::SetFullscreen(bool on) {
  if (on) Remember();
  Apply(on);
}

void WindowPlacement::Apply(bool on) {
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning(std::string("window: fullscreen cannot be ") + (on ? "entered: " : "left: ") + SDL_GetError());
    return;
  }
  if (!on) {
    // Back at the size and place it had before.
    SDL_SetWindowSize(window_, windowed_.width, windowed_.height);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    refitPending_ = true;
    refitTries_ = 0;
  }
}

void WindowPlacement::Save() const {
  PreferenceStore* store = PreferenceStore::Main();
  if (!store) return;
  // The windowed geometry is written even in fullscreen.
  store->SetInt(kX, windowed_.x);
  store->SetInt(kY, windowed_.y);
  store->SetInt(kWidth, windowed_.width);
  store->SetInt(kHeight, windowed_.height);
  store->SetInt(kFullscreen, Fullscreen() ? 1 : 0);
}

}  // namespace qm
