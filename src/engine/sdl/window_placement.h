#pragma once

#include <SDL.h>

namespace qm {

// Where the window sits on the desktop and how it answers the desktop's keys. The first window
// fits the display's usable area (portrait 9:16, at most 90 % of its height); later ones come
// back at the size, position and fullscreen state the player left (kept in the preference
// store). Positions are the window's own, without the desktop's frame. A minimum size keeps the layout readable. F11
// and Alt+Enter toggle fullscreen; Ctrl+Q asks to quit, as closing the window does.
class WindowPlacement {
 public:
  static constexpr int kMinWidth = 360;
  static constexpr int kMinHeight = 640;
  static constexpr float kHeightShare = 0.9f;
  // Times the place is asked for again while the desktop frames the window out of fullscreen.
  static constexpr int kRefitTries = 3;
  // Preference names.
  static constexpr const char* kX = "window_x";
  static constexpr const char* kY = "window_y";
  static constexpr const char* kWidth = "window_width";
  static constexpr const char* kHeight = "window_height";
  static constexpr const char* kFullscreen = "window_fullscreen";

  struct Geometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool fullscreen = false;
  };

  enum class KeyAction { None, ToggledFullscreen, Quit };

  // A portrait window centred in `usable`.
  static Geometry FirstFit(const SDL_Rect& usable);
  // `saved` kept on screen: inside the usable area of the display it overlaps, else centred on
  // the first display; no smaller than the minimum unless the display is.
  static Geometry OnScreen(const Geometry& saved);
  // The remembered geometry, else the first fit of the first display. Needs SDL's video.
  static Geometry Initial();

  // Takes the window as made (its size already from Initial or the command line).
  WindowPlacement(SDL_Window* window, const Geometry& geometry);
  ~WindowPlacement() = default;
  WindowPlacement(const WindowPlacement&) = delete;
  WindowPlacement& operator=(const WindowPlacement&) = delete;

  KeyAction HandleKey(const SDL_KeyboardEvent& key);
  // Follows moves and resizes of the windowed (not fullscreen) state.
  void Track(const SDL_WindowEvent& event);
  [[nodiscard]] bool Fullscreen() const;
  void SetFullscreen(bool on);
  // Writes the geometry into the preference store (nothing when there is none).
  void Save() const;

 private:
  void Remember();
  // Enters or leaves fullscreen; back in a window, at the windowed size and place.
  void Apply(bool on);

  SDL_Window* window_;
  Geometry windowed_;
  bool placePending_ = false;  // the position is set again once the window is shown
  bool refitPending_ = false;  // and once the desktop has framed it again out of fullscreen
  int refitTries_ = 0;
};

}  // namespace qm
