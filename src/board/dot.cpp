/*
 * Moves, fades and animates one dot, and hands it back to the game for reuse. UpdatePos sets a
 * goal, and InvokeUpdate, hooked to the game's event while the dot is enabled, glides towards it;
 * a dot with a merge target or marked mvToDead ends in Clear. Scale and rotation tweens share the
 * life of the dot's view, so each animation first stops the one before it. The wave is tied to its
 * own view and runs beside them.
 */
#include "board/dot.h"

#include <algorithm>
#include <string>

#include "board/game.h"
#include "board/level_color.h"
#include "engine/core/random.h"
#include "engine/core/tween_runner.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/view.h"

namespace qm {
namespace {

constexpr float kBornTime = 0.24f;
constexpr float kGoneTime = 0.18f;
constexpr float kPulseTime = 0.24f;
constexpr float kWaveTime = 0.24f;
constexpr float kShakeMin = 4;
constexpr float kShakeMax = 6;
// A dot flying onto its merge target fades over its last kFadeShare of a dot's width and is
// gone kArriveShare of a width short of the centre, so nothing of it lingers behind the target.
constexpr float kFadeShare = 0.6f;
constexpr float kArriveShare = 0.12f;

// Two to the power level + 1: level 0 is 2, level 1 is 4, level 9 is 1024.
int64_t NumberOf(int32_t level) {
  // Doubled as unsigned so an absurd level wraps instead of overflowing.
  uint64_t n = 1;
  for (int32_t i = 0; i <= level; ++i) n *= 2;
  return static_cast<int64_t>(n);
}

// Whole division cuts off the rest: 2048 reads "2K", 65536 reads "65K" and 1048576 reads "1M".
std::string ShortText(int64_t value) {
  if (value <= 999) return std::to_string(value);
  if (value <= 999'999) return std::to_string(value / 1'000) + "K";
  if (value <= 999'999'999) return std::to_string(value / 1'000'000) + "M";
  return std::to_string(value / 1'000'000'000) + "B";
}

}  // namespace

void Dot::UpdateNumLevel(int32_t newNumLevel) {
  numberLevel = newNumLevel;
  number = NumberOf(newNumLevel);
  imgDot->SetColor(LevelColor::Of(newNumLevel));
  labDot->SetText(ShortText(number));
}

// mPos must already hold the new cell, since the goal is computed from it. When `target` is set,
// InvokeUpdate replaces that goal with the target's position.
void Dot::UpdatePos(float wait, View* target, bool isMvToDead) {
  mvToTarget = target;
  waitTim = wait;
  // A flier passes over the falling dots, not under them.
  if (target) view().SetAsLastSibling();
  if (Game::main) targetPos = Game::main->CellPosition(mPos);
  mvToDead = isMvToDead;
  velocity = {};
}

void Dot::LowSiblingIndex() { view().SetAsFirstSibling(); }

void Dot::InvokeUpdate(float tim) {
  // The step that uses up the wait does not move the dot; movement starts with the next one.
  if (waitTim > 0) {
    waitTim -= tim;
    Behaviour::WakeWithin(std::max(0.0f, waitTim));
    return;
  }
  View& v = view();
  const Vec2 p = v.LocalPosition();
  // Read again at each step, because the target may itself be moving.
  if (mvToTarget) targetPos = mvToTarget->LocalPosition();
  if (p == targetPos) return;
  const Vec2 next = SmoothDamp(p, targetPos, velocity, smoothTime, kMaxSpeed, tim);
  v.SetLocalPosition(next);
  if (mvToTarget) {
    // At least 1, so that the fade below never divides by zero.
    const float width = std::max(v.Size().x, 1.0f);
    const float left = (next - targetPos).Magnitude();
    if (left <= kArriveShare * width) {
      Clear(false);
      return;
    }
    // For a dot 100 wide the alpha is 1 from 60 units away, 0.5 at 36, and would be 0 at 12, where
    // the dot has already been cleared.
    SetFade(std::min(1.0f, (left - kArriveShare * width) / ((kFadeShare - kArriveShare) * width)));
  }
  // Measures from the position before this step. The snap makes the positions exactly equal, which
  // the early return above needs to let the dot rest.
  if ((p - targetPos).SqrMagnitude() <= 1) {
    v.SetLocalPosition(targetPos);
    if (mvToTarget || mvToDead) Clear(false);
  }
}

// True destroys the view for good; false returns the dot to the game, and OnEnable resets it when
// it is next used.
void Dot::Clear(bool isRemove) {
  mvToTarget = nullptr;
  view().SetActive(false);
  if (isRemove) {
    view().Destroy();
  } else if (Game::main) {
    Game::main->RecycleDot(this);
  }
}

void Dot::OnEnable() {
  StopAnimations();
  StopWave();
  mvToDead = false;
  mvToTarget = nullptr;
  View& v = view();
  v.SetLocalEuler({});
  if (Game::main) v.SetSize({Game::main->cellWidth, Game::main->cellWidth});
  v.SetLocalScale({1, 1, 1});
  v.SetSiblingIndex(1);
  // Paired with the Remove in OnDisable, so a dot waiting for reuse gets no steps.
  if (Game::main) Game::main->onInvokeScaleUpdate.Add(this, &Dot::InvokeUpdate);
  waveDot->view().SetActive(false);
  warnDot->view().SetActive(false);
  shakeTargertZ = 0;
  // A pooled flier comes back faded out.
  SetFade(1);
}

void Dot::SetFade(float alpha) {
  imgDot->SetColor(imgDot->color().WithAlpha(alpha));
  labDot->SetColor(labDot->color().WithAlpha(alpha));
}

void Dot::OnDisable() {
  if (Game::main) Game::main->onInvokeScaleUpdate.Remove(this, &Dot::InvokeUpdate);
}

// Stopping leaves scale and rotation wherever they were, so callers set the values they need
// afterwards.
void Dot::StopAnimations() {
  if (TweenRunner* tweens = TweenRunner::Main()) tweens->StopAll(view().Life());
}

void Dot::StopWave() {
  if (TweenRunner* tweens = TweenRunner::Main()) tweens->StopAll(waveDot->view().Life());
}

void Dot::ApplyScale(Vec3 scale) { view().SetLocalScale(scale); }

void Dot::ApplyRotation(Vec3 euler) { view().SetLocalEuler(euler); }

void Dot::PlayBornScale(float delayTim) {
  StopAnimations();
  // Set before the tween, so the dot stays unseen during the delay.
  ApplyScale({0, 0, 0});
  TweenRunner* tweens = TweenRunner::Main();
  if (!tweens) return;
  tweens->Vector(view().Life(), {0, 0, 0}, {1, 1, 1}, kBornTime, [this](Vec3 s) { ApplyScale(s); })
      .SetDelay(delayTim)
      .SetEase(Ease::OutSine);
}

void Dot::PlayGoneScale(float delayTim) {
  StopAnimations();
  ApplyScale({1, 1, 1});
  TweenRunner* tweens = TweenRunner::Main();
  if (!tweens) return;
  tweens->Vector(view().Life(), {1, 1, 1}, {0, 0, 0}, kGoneTime, [this](Vec3 s) { ApplyScale(s); })
      .SetDelay(delayTim)
      .SetEase(Ease::OutSine)
      .OnComplete([this] { GoneScaleEnd(); });
}

void Dot::GoneScaleEnd() { Clear(false); }

void Dot::PlayTipScale(float delayTim, bool needLoop, float scaleSize) {
  StopAnimations();
  ApplyScale({1, 1, 1});
  TweenRunner* tweens = TweenRunner::Main();
  if (!tweens) return;
  const Vec3 big{scaleSize, scaleSize, scaleSize};
  tweens->Vector(view().Life(), {1, 1, 1}, big, kPulseTime, [this](Vec3 s) { ApplyScale(s); })
      .SetDelay(delayTim)
      .SetEase(Ease::OutSine)
      .SetLoop(needLoop ? TweenLoop::PingPong : TweenLoop::Once);
  if (needLoop) return;
  // Both halves are queued now and kept apart by their delays: with a delay of 0.1 the dot grows
  // from 0.1 to 0.34 s and shrinks from 0.34 to 0.58 s.
  tweens->Vector(view().Life(), big, {1, 1, 1}, kPulseTime, [this](Vec3 s) { ApplyScale(s); })
      .SetDelay(delayTim + kPulseTime)
      .SetEase(Ease::OutSine);
}

void Dot::PlayMergePop(float scaleSize) {
  StopAnimations();
  ApplyScale({1, 1, 1});
  TweenRunner* tweens = TweenRunner::Main();
  if (!tweens) return;
  // Quick out, a little slower back: it reads as one pop, not a pulse.
  constexpr float kOut = kPopTime * 0.4f;
  const Vec3 big{scaleSize, scaleSize, scaleSize};
  tweens->Vector(view().Life(), {1, 1, 1}, big, kOut, [this](Vec3 s) { ApplyScale(s); }).SetEase(Ease::OutSine);
  tweens->Vector(view().Life(), big, {1, 1, 1}, kPopTime - kOut, [this](Vec3 s) { ApplyScale(s); })
      .SetDelay(kOut)
      .SetEase(Ease::OutSine);
}

void Dot::PlayWarningShake() {
  warnDot->view().SetActive(true);
  StopAnimations();
  // Swings change sides: after a tilt of 5 the next lies between -6 and -4. Zero, as OnEnable
  // leaves it, picks a side at random.
  bool positive = shakeTargertZ < 0;
  if (shakeTargertZ == 0) positive = Random::Range(0, 2) == 0;
  shakeTargertZ = positive ? Random::Range(kShakeMin, kShakeMax) : Random::Range(-kShakeMax, -kShakeMin);
  TweenRunner* tweens = TweenRunner::Main();
  if (!tweens) return;
  const float swing = Random::Range(0.08f, 0.12f);
  // Starts from the present tilt so that swings join without a jump. Each completed swing starts
  // the next, until StopAnimations ends the chain.
  tweens->Vector(view().Life(), view().LocalEuler(), {0, 0, shakeTargertZ}, swing, [this](Vec3 e) { ApplyRotation(e); })
      .SetEase(Ease::Linear)
      .OnComplete([this] { PlayWarningShake(); });
}

void Dot::StopTip() {
  StopAnimations();
  warnDot->view().SetActive(false);
  ApplyScale({1, 1, 1});
  ApplyRotation({});
}

void Dot::PlayWave(float delayTim) {
  View& wave = waveDot->view();
  StopWave();
  wave.SetActive(true);
  // Transparent until the delay is over; the first WaveUpdate then brings in the dot's colour.
  waveDot->SetColor(imgDot->color().WithAlpha(0));
  wave.SetSize(imgDot->view().Size());
  TweenRunner* tweens = TweenRunner::Main();
  if (!tweens) return;
  tweens->Value(wave.Life(), 0, 1, kWaveTime, [this](float v) { WaveUpdate(v); })
      .SetDelay(delayTim)
      .SetEase(Ease::OutSine)
      .OnComplete([this] { WaveEnd(); });
}

void Dot::WaveUpdate(float v) {
  waveDot->SetColor(imgDot->color().WithAlpha(1 - v));
  waveDot->view().SetSize(imgDot->view().Size() * (1 + 0.5f * v));
}

void Dot::WaveEnd() { waveDot->view().SetActive(false); }

}  // namespace qm
