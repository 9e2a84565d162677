#pragma once

#include <cstdint>
#include <vector>

#include "board/game_screen_link.h"
#include "engine/core/math.h"
#include "engine/ui/view.h"

namespace qm::test {

// A game screen that keeps what the board tells it, and moves the guide hand as the game screen
// does when given one. Linked while it lives.
class RecordingScreen : public GameScreenLink {
 public:
  RecordingScreen() { Link(this); }
  RecordingScreen(const RecordingScreen&) = delete;
  RecordingScreen& operator=(const RecordingScreen&) = delete;

  void UpdateGuideHand(bool isShow, Vec2 newPos) override {
    handShown = isShow;
    if (!guideHand) return;
    guideHand->SetActive(isShow);
    guideHand->SetLocalPosition(newPos);
  }
  void PressGuideHand(float p) override { press = p; }
  void ShowMergeGain(Vec2 at, int64_t gain) override { gains.push_back({at, gain}); }
  void GameFinish() override { ++finishes; }
  void DelayNgs(float delay) override { adDelays.push_back(delay); }
  void UpdateTipStatus1() override { ++tipResets; }
  int64_t TargetScore() const override { return score; }
  void SetTargetScore(int64_t s) override { score = s; }
  float EmptyTouchTime() const override { return emptyTouchTime; }
  void SetEmptyTouchTime(float seconds) override { emptyTouchTime = seconds; }

  struct Gain {
    Vec2 at;
    int64_t gain = 0;
  };

  View* guideHand = nullptr;
  bool handShown = false;
  float press = 0;
  std::vector<Gain> gains;
  int finishes = 0;
  std::vector<float> adDelays;
  int tipResets = 0;
  int64_t score = 0;
  float emptyTouchTime = 0;
};

}  // namespace qm::test
