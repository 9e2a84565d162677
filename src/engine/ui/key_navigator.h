#pragma once

#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/key.h"
#include "engine/ui/pad_button.h"

namespace qm {

class KeyTarget;
class Scene;
class View;

// Key and gamepad navigation of one scene. A focus ring goes through the controls a pointer
// could press now (shown, interactable buttons and input fields not covered by a pop-up, and
// only those of the topmost layer, a BackKeyTarget, when one is shown) in reading order, or in
// the layer's TabOrder where it gives one: Tab and Shift+Tab, and the arrows
// and d-pad while no key target is in play, move it; Enter, Space and the pad's A press the
// control under it. While a key target (the board's cursor) is in play, directions and the
// press go to it instead, and the ring goes away. Buttons with a KeyShortcut are clicked by
// their keys.
class KeyNavigator {
 public:
  explicit KeyNavigator(Scene& scene) : scene_(scene) {}
  KeyNavigator(const KeyNavigator&) = delete;
  KeyNavigator& operator=(const KeyNavigator&) = delete;

  // The view laid around the focused control (in a layer over the whole canvas, drawn last in
  // it); null: the focus works without a ring.
  void SetRing(View* ring);
  [[nodiscard]] View* Ring() const { return ring_; }
  void AddTarget(KeyTarget* target);
  void RemoveTarget(KeyTarget* target);

  // The control under the focus ring, or nullptr when the ring is away.
  [[nodiscard]] View* Focused() const;
  // The controls the ring can go to, in reading order (rows from the top, each from the left).
  [[nodiscard]] std::vector<View*> Controls() const;
  // The unit direction a key stands for on the board (W/S, Up/Down up and down; Q/E and A/D
  // the upper and lower diagonals; Left/Right straight to the side), if it is one.
  static std::optional<Vec2> Direction(Key key);
  static std::optional<Vec2> Direction(PadButton button);

  void OnKey(Key key);
  void OnPad(PadButton button);
  void OnPadDirection(Vec2 direction);
  // The back key goes to a key target in play first; true when it took it.
  bool ClaimBack();
  // Once per frame before drawing: the ring follows its control, and goes away with it.
  void Update();

 private:
  [[nodiscard]] KeyTarget* ActiveTarget() const;
  bool IsControl(const View* v) const;
  void Move(int step);
  void Press();
  // Directions to the key target when one is in play, else through the controls.
  void Steer(Vec2 direction);
  bool Shortcut(std::optional<Key> key, std::optional<PadButton> pad);
  void Focus(View* v);
  void Drop();
  void PlaceRing();

  Scene& scene_;
  View* ring_ = nullptr;
  View* focused_ = nullptr;
  std::vector<KeyTarget*> targets_;
};

}  // namespace qm
