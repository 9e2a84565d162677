#pragma once

#include <SDL.h>

#include <array>

namespace qm {

// The parts of a frame that changed, as a few rectangles: a new rectangle joins one it overlaps
// or lies close to, and past the limit all join into one; when they cover most of the frame the
// whole frame counts as changed.
class DamageList {
 public:
  static constexpr int kMaxRects = 8;

  // A frame of this size with nothing changed.
  void Reset(int width, int height);
  void Add(const SDL_Rect& rect);
  // Everything changed.
  void AddAll();

  [[nodiscard]] const SDL_Rect* rects() const { return rects_.data(); }
  [[nodiscard]] int count() const { return count_; }
  [[nodiscard]] bool empty() const { return count_ == 0; }

 private:
  void Merge();

  std::array<SDL_Rect, kMaxRects> rects_{};
  int count_ = 0;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace qm
