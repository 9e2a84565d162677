#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/callback_list.h"
#include "engine/core/math.h"
#include "engine/ui/affine.h"
#include "engine/ui/key.h"
#include "engine/ui/key_navigator.h"
#include "engine/ui/pad_button.h"
#include "engine/ui/view.h"

namespace qm {

class Button;

// The state of the first pointer (mouse or first finger) for this frame.
struct PointerState {
  bool held = false;              // button or finger down now
  bool pressedThisFrame = false;  // went down during this frame's input
  bool releasedThisFrame = false;
  bool movedThisFrame = false;
  bool isTouch = false;  // came from a finger rather than the mouse
  Vec2 position;         // window pixels, origin top-left
};

// The canvas: a root view of 1080 x 1920 layout units, fitted inside the window by the smaller of
// the two ratios and centred (every window shape shows all of it), and the event system that
// routes the pointer, the back key, typed text, keys and gamepads into it.
class Scene {
 public:
  static constexpr float kDesignWidth = 1080;
  static constexpr float kDesignHeight = 1920;

  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  static Scene* Main() { return main_; }

  View& Root() { return *root_; }
  [[nodiscard]] const View& Root() const { return *root_; }
  // Window size in pixels; the canvas keeps its design size whatever the window's shape.
  void SetScreenSize(int widthPx, int heightPx);
  [[nodiscard]] Vec2 ScreenSize() const { return screen_; }
  // Window pixels per layout unit.
  [[nodiscard]] float Scale() const { return scale_; }
  [[nodiscard]] Vec2 LayoutSize() const { return root_->Size(); }
  // The whole window in layout units: the canvas plus the margins beside or above and below it.
  [[nodiscard]] Vec2 WindowLayoutSize() const { return screen_ / scale_; }

  [[nodiscard]] Vec2 ScreenToRoot(Vec2 px) const;
  [[nodiscard]] Vec2 RootToScreen(Vec2 p) const;
  // Root layout space (origin at the canvas centre, y up) to window pixels (origin top-left, y down).
  [[nodiscard]] Affine RootToScreenTransform() const;
  bool ScreenToLocal(const View& view, Vec2 px, Vec2& local) const;

  // Input, fed by the window backend or the test harness during the input phase.
  void PointerDown(Vec2 px, bool touch = false);
  void PointerMove(Vec2 px, bool touch = false);
  void PointerUp(Vec2 px, bool touch = false);
  // The back key (Escape, the pad's B or Back); a key target may take it first (a held chain).
  void BackKey();
  void TextInput(std::string_view utf8);
  void KeyInput(Key key);
  void PadInput(PadButton button);
  // The left stick tipped out of its rest, or a d-pad diagonal: a unit vector, x right, y up.
  void PadDirection(Vec2 direction);
  // A wheel turn over window point `px`: `notches` > 0 is away from the user (up) or to the right.
  void PointerWheel(Vec2 px, Vec2 notches);
  // The window took or lost the keyboard focus (another window in front of it): focus hooks.
  void SetFocus(bool hasFocus);
  // The program went to the background (its window minimised or hidden) or came back: pause
  // hooks.
  void SetForeground(bool foreground);
  // Minimised or hidden (false), restored or shown (true): the foreground and the focus, in the
  // order a desktop gives them.
  void SetWindowShown(bool shown);
  // Clicks the button at `path` from the root as a pointer would, or gives the input field
  // there the keyboard focus; false when there is no shown, interactable button or field there.
  bool Press(std::string_view path);

  [[nodiscard]] const PointerState& Pointer() const { return pointer_; }
  // The last input came from keys or a gamepad rather than the pointer: the board cursor and
  // the focus ring show only then.
  [[nodiscard]] bool KeyNavigation() const { return keyNavigation_; }
  KeyNavigator& Navigator() { return navigator_; }
  [[nodiscard]] const KeyNavigator& Navigator() const { return navigator_; }
  // Whether the pointer is over an interface element (a raycast target above the game).
  [[nodiscard]] bool IsPointerOverUI() const;
  // The topmost raycast target under a window point, or nullptr.
  [[nodiscard]] View* HitTest(Vec2 px) const;
  [[nodiscard]] bool BackPressedThisFrame() const { return backPressed_; }
  // The press turned into something else (a scroll drag): the pressed button lets go without a
  // click.
  void CancelPointerPress();

  // The one object (an input field) that typed text and editing keys are meant for, or nullptr.
  // Changing it tells onKeyboardFocusChanged the new holder, so the old one can let go.
  [[nodiscard]] const void* KeyboardFocus() const { return keyboardFocus_; }
  void SetKeyboardFocus(const void* holder);
  // Counts presses, typed texts and keys: a field focused by one event can tell that event apart
  // from the ones that follow (Tab moving the focus is not a Tab for the next field too).
  [[nodiscard]] uint64_t InputSerial() const { return inputSerial_; }

  CallbackList<> onBackKey;
  CallbackList<std::string_view> onTextInput;
  CallbackList<Key> onKeyInput;
  CallbackList<const void*> onKeyboardFocusChanged;
  // Every press, with the topmost raycast target under it (nullptr over nothing); after buttons
  // have taken theirs.
  CallbackList<View*> onPointerPress;
  // Every wheel turn, with the raycast target under the pointer and the notches.
  CallbackList<View*, Vec2> onPointerWheel;
  [[nodiscard]] bool hasFocus() const { return hasFocus_; }
  [[nodiscard]] bool inForeground() const { return foreground_; }

  // A button going away is no longer the one being pressed.
  void ForgetButton(const Button* b) {
    if (pressedButton_ == b) pressedButton_ = nullptr;
  }

  // Frame boundary: per-frame input flags start over.
  void EndFrame();

 private:
  static Button* ButtonAt(View* hit);
  void SetKeyNavigation(bool on);

  static inline Scene* main_ = nullptr;
  std::unique_ptr<View> root_;
  Vec2 screen_{540, 960};
  float scale_ = 0.5f;
  PointerState pointer_;
  Button* pressedButton_ = nullptr;
  const void* keyboardFocus_ = nullptr;
  uint64_t inputSerial_ = 0;
  bool backPressed_ = false;
  bool hasFocus_ = true;
  bool foreground_ = true;
  bool keyNavigation_ = false;
  // After the root: it holds views of the tree, never owns them.
  KeyNavigator navigator_{*this};
};

}  // namespace qm
