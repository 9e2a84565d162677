#pragma once

namespace qm {

// Keys the game reads. While an input field has the keyboard focus every key but Tab and
// BackTab (Shift+Tab) is its editing key; otherwise they steer the key navigation.
enum class Key {
  Backspace,
  Delete,
  Enter,
  Tab,
  Left,
  Right,
  Home,
  End,
  BackTab,
  Up,
  Down,
  Space,
  Q,
  W,
  E,
  A,
  S,
  D,
  Digit1,
  Digit2,
  Digit3,
};

}  // namespace qm
