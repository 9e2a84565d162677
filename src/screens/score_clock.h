#pragma once

#include <cstdint>
#include <string>

namespace qm {

class Label;

// The score and the play time of the game on the screen. The shown score counts a frame at a
// time toward the board's, the best shown follows it once passed, and the clock shows whole
// seconds of play.
class ScoreClock {
 public:
  // Share of the remaining score difference the counter covers each frame.
  static constexpr double kCounterStep = 0.2;

  struct Views {
    Label* labNow = nullptr;
    Label* txtBestScore = nullptr;
    Label* labCostTim = nullptr;
  };

  // mm:ss of whole seconds: the minutes with two digits below ten minutes (01:05, 12:34,
  // 100:00).
  static std::string TimeText(int64_t seconds);
  // One step of the score counter from `now` toward `target`.
  static int64_t CounterStep(int64_t now, int64_t target);

  void SetViews(const Views& views) { views_ = views; }
  // A game at `score` after `seconds` of play, shown at once; a score above the stored `best`
  // shows as the best, as the counter would show it.
  void Begin(int64_t score, int64_t best, float seconds);
  // Adds play time; asks for a frame at the next whole second, where the shown clock changes.
  void Tick(float seconds);
  // One frame of the counter; the best shown follows the score once it reaches `best`.
  void StepCounter(int64_t best);
  void ShowScore(bool shown) const;

  void Add(int64_t points) { targetScore += points; }
  [[nodiscard]] int64_t Target() const { return targetScore; }
  void SetTarget(int64_t score) { targetScore = score; }
  [[nodiscard]] int64_t Shown() const { return nowScore; }
  [[nodiscard]] float PlayTime() const { return costTim; }

 private:
  Views views_;
  float costTim = 0;
  int64_t nowScore = 0;
  int64_t targetScore = 0;
};

}  // namespace qm
