#pragma once

namespace qm {

// Fires after a random wait between time.x and time.y seconds of the game clock.
class IntervalRandomTime {
 public:
  struct Range {
    float x;
    float y;
  };

  // Draws the first wait at once.
  IntervalRandomTime(float minSeconds, float maxSeconds);

  void RandomNextTime();
  [[nodiscard]] bool IsNextTime() const;
  // As IsNextTime, drawing the next wait when it fires.
  bool IsAutoNextTime();

  Range time;
  float nextTime = 0;
};

}  // namespace qm
