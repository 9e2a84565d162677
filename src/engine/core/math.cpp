/*
 * Computes one spring step in closed form, then snaps to the target if the step would pass it. The
 * caller keeps velocity between calls.
 */
#include "engine/core/math.h"

#include <algorithm>

namespace qm {

Vec2 SmoothDamp(Vec2 current, Vec2 target, Vec2& velocity, float smoothTime, float maxSpeed, float deltaTime) {
  // The floor keeps omega finite when smoothTime is 0.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // Pade approximation of exp(-x), accurate for the small steps of a frame.
  const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

  Vec2 change = current - target;
  const Vec2 originalTarget = target;
  const float maxChange = maxSpeed * smoothTime;
  const float sqrLen = change.SqrMagnitude();
  // With maxSpeed 10 and smoothTime 0.5, a gap of 20 is treated as a gap of 5.
  if (sqrLen > maxChange * maxChange) change = change * (maxChange / std::sqrt(sqrLen));
  target = current - change;

  const Vec2 temp = (velocity + change * omega) * deltaTime;
  velocity = (velocity - temp * omega) * exp;
  Vec2 output = target + (change + temp) * exp;

  // Never overshoot the original target.
  const Vec2 toTarget = originalTarget - current;
  const Vec2 toOutput = output - originalTarget;
  // A positive dot product means the output lies beyond the target, seen from current.
  if (toTarget.x * toOutput.x + toTarget.y * toOutput.y > 0) {
    output = originalTarget;
    // Comes out as zero, since output was just set to the target; the floor avoids 0 / 0 when
    // deltaTime is 0.
    velocity = (output - originalTarget) / std::max(deltaTime, 1e-6f);
  }
  return output;
}

}  // namespace qm
