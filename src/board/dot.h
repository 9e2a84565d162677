#pragma once

#include <cstdint>
#include <functional>

#include "board/widget.h"
#include "engine/core/math.h"

namespace qm {

class Image;
class Label;
class View;
class Dot;

// Builds a dot's subtree under `root` (which already carries `dot`) and sets the dot's view
// references. Supplied by the screen design.
using DotTemplate = std::function<void(View& root, Dot& dot)>;

// One numbered dot of the board: a disc in its level's colour with its number, a ripple ring,
// a warning overlay, and its own smoothed motion toward its cell.
class Dot : public Widget {
 public:
  static constexpr float kMaxSpeed = 2400;  // layout units per second
  static constexpr float kPopTime = 0.32f;

  Image* waveDot = nullptr;
  Image* imgDot = nullptr;
  Label* labDot = nullptr;
  Image* warnDot = nullptr;
  int32_t numberLevel = 0;
  int64_t number = 0;
  // While set, the dot flies onto that dot's view and clears itself when it arrives.
  View* mvToTarget = nullptr;
  float waitTim = 0;
  Vec2 targetPos;
  float smoothTime = 0.16f;
  Vec2 velocity;
  float shakeTargertZ = 0;
  bool mvToDead = false;

  void UpdateNumLevel(int32_t newNumLevel);
  void UpdatePos(float wait, View* target, bool isMvToDead);
  void LowSiblingIndex();

  void PlayBornScale(float delayTim);
  void PlayGoneScale(float delayTim);
  void PlayTipScale(float delayTim, bool needLoop, float scaleSize);
  // One quick swell to `scaleSize` and back, over kPopTime: the merged dot's feedback.
  void PlayMergePop(float scaleSize);
  void PlayWarningShake();
  void StopTip();
  void PlayWave(float delayTim);

  void Clear(bool isRemove) override;
  void InvokeUpdate(float tim) override;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void GoneScaleEnd();
  void WaveUpdate(float v);
  void WaveEnd();
  // The disc and the number at `alpha` (1 opaque).
  void SetFade(float alpha);
  void ApplyScale(Vec3 scale);
  void ApplyRotation(Vec3 euler);
  void StopAnimations();
  void StopWave();
};

}  // namespace qm
