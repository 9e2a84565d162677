/*
 * Gathers changed areas into at most eight rectangles, clipped to the frame. Reset must set the
 * frame size first, since Add clips to it and Merge measures coverage against it.
 */
#include "engine/sdl/damage_list.h"

#include <cstdint>

namespace qm {
namespace {

int64_t Area(const SDL_Rect& r) { return int64_t{r.w} * r.h; }

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect u;
  SDL_UnionRect(&a, &b, &u);
  return u;
}

// Joined, two rectangles cost little more than apart: each drawn pass walks the whole list.
bool WorthJoining(const SDL_Rect& a, const SDL_Rect& b) { return Area(Union(a, b)) <= (Area(a) + Area(b)) * 3 / 2; }

}  // namespace

void DamageList::Reset(int width, int height) {
  width_ = width;
  height_ = height;
  count_ = 0;
}

void DamageList::AddAll() {
  rects_[0] = {0, 0, width_, height_};
  count_ = 1;
}

void DamageList::Add(const SDL_Rect& rect) {
  const SDL_Rect frame{0, 0, width_, height_};
  SDL_Rect r;
  if (!SDL_IntersectRect(&rect, &frame, &r)) return;
  for (int i = 0; i < count_; ++i) {
    // Two 10x10 squares in a row with a gap of 10 join, as the union of 300 is within 200 * 3 / 2;
    // a gap of 11 gives 310 and keeps them apart.
    if (SDL_HasIntersection(&rects_[i], &r) || WorthJoining(rects_[i], r)) {
      rects_[i] = Union(rects_[i], r);
      Merge();
      return;
    }
  }
  if (count_ == kMaxRects) {
    for (int i = 1; i < count_; ++i) rects_[0] = Union(rects_[0], rects_[i]);
    rects_[0] = Union(rects_[0], r);
    count_ = 1;
  } else {
    rects_[count_++] = r;
  }
  Merge();
}

void DamageList::Merge() {
  // A grown rectangle may now reach others.
  for (bool joined = true; joined;) {
    joined = false;
    for (int i = 0; i < count_ && !joined; ++i) {
      for (int j = i + 1; j < count_ && !joined; ++j) {
        if (!SDL_HasIntersection(&rects_[i], &rects_[j]) && !WorthJoining(rects_[i], rects_[j])) continue;
        rects_[i] = Union(rects_[i], rects_[j]);
        // The last entry fills the hole, and the search starts over; each join shortens the list,
        // so it ends.
        rects_[j] = rects_[--count_];
        joined = true;
      }
    }
  }
  int64_t covered = 0;
  for (int i = 0; i < count_; ++i) covered += Area(rects_[i]);
  // No rectangles overlap by now, so the sum is the true coverage.
  if (covered * 4 >= int64_t{width_} * height_ * 3) AddAll();
}

}  // namespace qm
