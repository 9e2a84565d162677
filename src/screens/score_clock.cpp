/*
 * Drives three labels from a shown score, a target score and the play time. Begin sets them at
 * once; afterwards StepCounter moves the shown score toward the target and Tick advances the time,
 * each asking for its own next frame. A missing label is skipped while the numbers still advance.
 */
#include "screens/score_clock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/behaviour.h"
#include "engine/ui/label.h"
#include "engine/ui/view.h"
#include "screens/number_format.h"

namespace qm {
namespace {

void SetText(Label* label, std::string text) {
  if (label) label->SetText(std::move(text));
}

// A player without a best score yet sees 0, not the record's -1 for "none".
std::string BestText(int64_t best) { return NumberFormat::Plain(best < 0 ? 0 : best); }

}  // namespace

std::string ScoreClock::TimeText(int64_t seconds) {
  char text[48];
  const long long minutes = seconds / 60;
  const long long rest = seconds % 60;
  if (seconds < 600)
    std::snprintf(text, sizeof text, "%02lld:%02lld", minutes, rest);
  else
    std::snprintf(text, sizeof text, "%lld:%02lld", minutes, rest);
  return text;
}

int64_t ScoreClock::CounterStep(int64_t now, int64_t target) {
  if (now == target) return now;
  const auto step = static_cast<int64_t>((static_cast<double>(target) - static_cast<double>(now)) * kCounterStep);
  // A step truncated to -1, 0 or 1 jumps to the target, so the counter cannot stall short of it: 0
  // toward 12 shows 2, 4, then 12.
  return step > 1 || step < -1 ? now + step : target;
}

void ScoreClock::Begin(int64_t score, int64_t best, float seconds) {
  nowScore = targetScore = score;
  costTim = seconds;
  SetText(views_.labNow, NumberFormat::Grouped(score));
  SetText(views_.txtBestScore, BestText(std::max(best, score)));
  SetText(views_.labCostTim, TimeText(static_cast<int64_t>(seconds)));
}

void ScoreClock::Tick(float seconds) {
  costTim += seconds;
  SetText(views_.labCostTim, TimeText(static_cast<int64_t>(costTim)));
  // At 61.25 seconds this asks for a frame within 0.75, when the text turns to 01:02.
  Behaviour::WakeWithin(std::floor(costTim) + 1 - costTim);
}

void ScoreClock::StepCounter(int64_t best) {
  if (nowScore == targetScore) return;
  // Asked for only while the scores differ, so a settled counter requests no frames.
  Behaviour::WakeWithin(0);
  nowScore = CounterStep(nowScore, targetScore);
  SetText(views_.labNow, NumberFormat::Grouped(nowScore));
  if (nowScore >= best) SetText(views_.txtBestScore, NumberFormat::Plain(nowScore));
}

void ScoreClock::ShowScore(bool shown) const {
  if (views_.labNow) views_.labNow->view().SetActive(shown);
}

}  // namespace qm
