/*
 * Shows a gain by moving and fading one view along a single tween. Play looks up the labels until
 * it has some, resets the view and starts the tween, which calls Step and finally hides the view.
 */
#include "screens/score_gain.h"

#include "engine/core/tween_runner.h"
#include "engine/ui/label.h"
#include "engine/ui/view.h"
#include "screens/number_format.h"

namespace qm {

void ScoreGain::Play(Vec2 at, int64_t gain) {
  TweenRunner* tweens = TweenRunner::Main();
  if (labels_.empty()) {
    for (const char* name : {"Shadow", "Text"})
      if (View* v = view().Find(name))
        if (Label* label = v->GetComponent<Label>()) labels_.push_back(label);
  }
  if (labels_.empty() || !tweens) return;
  // An earlier rise left running would also move this view, and hide it in the middle of the new
  // one.
  tweens->StopAll(view().Life());
  for (Label* label : labels_) label->SetText("+" + NumberFormat::Grouped(gain));
  from_ = at;
  view().SetActive(true);
  Step(0);
  tweens->Value(view().Life(), 0, 1, kSeconds, [this](float v) { Step(v); }).SetEase(Ease::OutSine).OnComplete([this] {
    view().SetActive(false);
  });
}

void ScoreGain::Step(float v) {
  view().SetLocalPosition({from_.x, from_.y + kRise * v});
  // Fully readable for the first half, then gone by the end.
  const float fade = v < 0.5f ? 1 : 1 - (v - 0.5f) * 2;
  // At v = 0.75 the alpha is 0.5.
  view().SetAlpha(fade);
}

}  // namespace qm
