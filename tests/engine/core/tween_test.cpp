/*
 * Steps tweens by hand through CoreWorld and watches the values and completions they report.
 * Tweens are tied to a LifeToken, either the fixture's target or a view's own, and that token
 * decides what StopAll and Count cover and when a tween ends unheard. The tests count frames of
 * 1/60 s, so their expectations follow from adding up delays and durations.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core_world.h"
#include "engine/core/life_token.h"
#include "engine/core/tween_runner.h"
#include "engine/ui/view.h"

namespace qm {
namespace {

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (Ease e : {Ease::Linear, Ease::OutSine, Ease::OutBack, Ease::InBack, Ease::OutQuad}) {
    EXPECT_NEAR(Evaluate(e, 0), 0, 1e-6) << static_cast<int>(e);
    EXPECT_NEAR(Evaluate(e, 1), 1, 1e-6) << static_cast<int>(e);
  }
  EXPECT_NEAR(Evaluate(Ease::Linear, 0.25f), 0.25f, 1e-6);
  // The sine of a quarter of pi is 0.7071, and 1 - 0.5 * 0.5 is 0.75 for OutQuad below.
  EXPECT_NEAR(Evaluate(Ease::OutSine, 0.5f), 0.70710678f, 1e-5);
  EXPECT_NEAR(Evaluate(Ease::OutQuad, 0.5f), 0.75f, 1e-6);
  EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.0f);  // overshoots before settling
  EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.0f);   // pulls back before leaving
}

class TweenTest : public ::testing::Test {
 protected:
  test::CoreWorld world;
  // Declared after world, so it dies first, while the runner still exists.
  LifeToken target;
};

TEST_F(TweenTest, DelayThenDurationThenCompletionOnce) {
  std::vector<float> values;
  int completions = 0;
  world.tweens.Value(target, 0, 1, 0.1f, [&](float v) { values.push_back(v); })
      .SetDelay(0.06f)
      .SetEase(Ease::Linear)
      .OnComplete([&] { ++completions; });
  world.Frames(3);  // 0.05 s: still waiting
  EXPECT_TRUE(values.empty());
  // Eight frames are 0.133 s, which is 0.073 s into a tween of 0.1 s, so the last value must still
  // be below 1.
  world.Frames(5);
  ASSERT_FALSE(values.empty());
  EXPECT_LT(values.back(), 1.0f);
  // Ten frames are 0.167 s, just past the 0.16 s of delay and duration together.
  world.Frames(2);  // 10 frames: past the delay and the duration
  EXPECT_FLOAT_EQ(values.back(), 1.0f);
  EXPECT_EQ(completions, 1);
  world.Frames(10);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(world.tweens.Count(target), 0u);
}

TEST_F(TweenTest, BackAndForthNeverCompletes) {
  float v = 0;
  bool completed = false;
  world.tweens.Value(target, 1, 2, 0.25f, [&](float x) { v = x; })
      .SetEase(Ease::Linear)
      .SetLoop(TweenLoop::PingPong)
      .OnComplete([&] { completed = true; });
  world.Frames(15);  // 0.25 s: at the far end
  EXPECT_NEAR(v, 2.0f, 0.01f);
  world.Frames(15);  // back at the start
  EXPECT_NEAR(v, 1.0f, 0.01f);
  world.Frames(600);
  EXPECT_FALSE(completed);
  EXPECT_EQ(world.tweens.Count(target), 1u);
}

TEST_F(TweenTest, StopAllForOneTargetSkipsCompletionsAndSparesOthers) {
  LifeToken other;
  int completions = 0;
  world.tweens.Value(target, 0, 1, 0.1f, nullptr).OnComplete([&] { ++completions; });
  world.tweens.Value(target, 0, 1, 0.1f, nullptr).SetDelay(1).OnComplete([&] { ++completions; });
  world.tweens.Value(other, 0, 1, 0.1f, nullptr).OnComplete([&] { ++completions; });
  // One frame lets two tweens get under way while the third still waits in its delay, so StopAll
  // meets both states.
  world.Frame();
  world.tweens.StopAll(target);
  EXPECT_EQ(world.tweens.Count(target), 0u);
  // Two seconds outlast the 1.1 s the delayed tween would have needed; the single completion is
  // the other target's.
  world.Frames(120);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, CompletionMayStopItsTargetAndStartAFreshTween) {
  // The shape of an endless swing: each completion restarts the animation of the same view.
  int swings = 0;
  std::function<void()> swing = [&] {
    // On later rounds this runs inside the completion of the target's own tween, so the runner has
    // to cope with its list changing during a callback.
    world.tweens.StopAll(target);
    ++swings;
    world.tweens.Vector(target, {}, {0, 0, 5}, 0.1f, nullptr).SetEase(Ease::Linear).OnComplete(swing);
  };
  swing();
  world.Frames(60);  // one second: ten swings of 0.1 s, give or take the frame boundary
  EXPECT_GE(swings, 9);
  EXPECT_LE(swings, 11);
  EXPECT_EQ(world.tweens.Count(target), 1u);
}

TEST_F(TweenTest, UnscaledTweensIgnoreTheTimeScale) {
  float scaled = 0, unscaled = 0;
  world.tweens.Value(target, 0, 1, 0.5f, [&](float v) { scaled = v; }).SetEase(Ease::Linear);
  world.tweens.Value(target, 0, 1, 0.5f, [&](float v) { unscaled = v; }).SetEase(Ease::Linear).SetIgnoreTimeScale(true);
  Clock::SetTimeScale(0);
  // Half a second of real frames: the whole duration for the unscaled tween, no time at all for
  // the other.
  world.Frames(30);
  Clock::SetTimeScale(1);
  EXPECT_FLOAT_EQ(scaled, 0.0f);
  EXPECT_FLOAT_EQ(unscaled, 1.0f);
}

// What a tween's callbacks touch: its view. ASan sees any touch after the view is deleted.
struct Moved {
  int steps = 0;
  int completions = 0;
  void Animate(TweenRunner& tweens, View& v) {
    // Both callbacks hold the view by plain reference, so the tween is bound to the view's life
    // and must end with it.
    tweens
        .Vector(v.Life(), {1, 1, 1}, {2, 2, 2}, 0.5f,
                [this, &v](Vec3 s) {
                  v.SetLocalScale(s);
                  ++steps;
                })
        .OnComplete([this, &v] {
          v.SetLocalEuler({});
          ++completions;
        });
  }
};

TEST_F(TweenTest, TweensOfADeletedViewEndWithoutCallbacks) {
  world.tweens.Value(target, 0, 1, 0.5f, nullptr).SetLoop(TweenLoop::PingPong);  // runs on
  // The second round tweens a grandchild, to show that deleting an ancestor ends the tweens of
  // views further down.
  for (const bool tweenAChild : {false, true}) {
    View& doomed = world.scene.Root().AddChild("Doomed");
    View& moved = tweenAChild ? doomed.AddChild("Child").AddChild("Grandchild") : doomed;
    Moved probe;
    probe.Animate(world.tweens, moved);
    world.Frames(3);
    ASSERT_GT(probe.steps, 0);
    doomed.Destroy();  // hidden now, deleted at the end of the frame
    world.Frame();
    // Read after the deleting frame, since the tween may still step during it.
    const int steps = probe.steps;
    // The one left is the endless tween on target.
    EXPECT_EQ(world.tweens.Count(), 1u) << "child: " << tweenAChild;
    world.Frames(60);
    EXPECT_EQ(probe.steps, steps) << "child: " << tweenAChild;
    EXPECT_EQ(probe.completions, 0) << "child: " << tweenAChild;
  }
}

}  // namespace
}  // namespace qm
