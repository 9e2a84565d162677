/*
 * Runs an Animator on a panel frame by frame, 60 frames to the second, and checks which state it
 * is in, what pose the panel shows and which entries are reported. The fixture sets up the same
 * states and transitions for each test. A test then sets the parameter, plays a state or hides and
 * shows the view. State changes are checked straight after the call, while clip progress needs
 * frames to run.
 */
#include "engine/ui/animator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../core/core_world.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"

namespace qm {
namespace {

using Pose = Animator::Pose;
using Clip = Animator::Clip;

// A panel's switch animation: "In" fades in (0.5 s), "Out" slides down and fades (0.25 s) and
// then rests in "Gone"; the parameter "AnimState" picks In (0) or Out (1).
class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    panel = &world.scene.Root().AddChild("Panel");
    panel->SetAnchoredPosition({100, 50});
    anim = &panel->AddComponent<Animator>();
    Pose hidden;
    hidden.alpha = 0;
    Pose down;
    down.offset = {0, -200};
    down.alpha = 0;
    anim->AddState("In", Clip::Between(0.5f, hidden, Pose{}, Ease::Linear));
    anim->AddState("Out", Clip::Between(0.25f, Pose{}, down, Ease::Linear));
    anim->AddState("Gone", Clip::Hold(down));
    anim->AddTransition("In", "AnimState", 0);
    anim->AddTransition("Out", "AnimState", 1);
    // The parameter name is empty, so this rule waits for no value: Out leads to Gone once its
    // clip has run its length.
    anim->AddTransition({"Out", "Gone", "", 0, true});
    anim->onStateEntered.Add(this, [this](std::string_view s) { entered.emplace_back(s); });
  }

  test::CoreWorld world;
  View* panel = nullptr;
  Animator* anim = nullptr;
  std::vector<std::string> entered;
};

TEST_F(AnimatorTest, ParameterPicksTheStateAtOnceAndClipsPlayOverTheirLength) {
  EXPECT_EQ(anim->CurrentStateName(), "In");
  EXPECT_FLOAT_EQ(anim->CurrentStateLength(), 0.5f);
  world.Frames(15);  // 0.25 s
  EXPECT_NEAR(anim->CurrentNormalizedTime(), 0.5f, 0.02f);
  EXPECT_NEAR(panel->Alpha(), 0.5f, 0.02f);
  // 35 frames in all are about 0.58 s, past the 0.5 s clip, so In stays on its last pose.
  world.Frames(20);
  EXPECT_FLOAT_EQ(panel->Alpha(), 1);

  anim->SetInteger("AnimState", 1);
  EXPECT_EQ(anim->GetInteger("AnimState"), 1);
  EXPECT_EQ(anim->CurrentStateName(), "Out");  // no frame needed
  EXPECT_FLOAT_EQ(anim->CurrentStateLength(), 0.25f);
  world.Frames(8);
  EXPECT_EQ(anim->CurrentStateName(), "Out");
  world.Frames(8);  // past 0.25 s: on to the resting state
  EXPECT_EQ(anim->CurrentStateName(), "Gone");
  EXPECT_FLOAT_EQ(panel->AnchoredPosition().x, 100);  // moved from where the layout put it
  // The pose's offset is added to the panel's own position: 50 + -200 = -150.
  EXPECT_FLOAT_EQ(panel->AnchoredPosition().y, -150);
  EXPECT_FLOAT_EQ(panel->Alpha(), 0);

  anim->SetInteger("AnimState", 0);
  EXPECT_EQ(anim->CurrentStateName(), "In");
  EXPECT_FLOAT_EQ(panel->AnchoredPosition().y, 50);
  // The In that the panel began in is not listed, as the listener was added after the states.
  EXPECT_EQ(entered, (std::vector<std::string>{"Out", "Gone", "In"}));
  EXPECT_EQ(anim->GetInteger("Unknown"), 0);
}

TEST_F(AnimatorTest, ShowingTheViewAgainStartsOverFromTheDefaultStateWithTheParametersKept) {
  world.Frames(40);
  anim->SetInteger("AnimState", 1);
  world.Frames(30);
  ASSERT_EQ(anim->CurrentStateName(), "Gone");
  panel->SetActive(false);
  anim->SetInteger("AnimState", 0);  // set while hidden: taken when shown
  // Emptied here so that the check below sees only what showing the view enters.
  entered.clear();
  panel->SetActive(true);
  EXPECT_EQ(anim->CurrentStateName(), "In");
  EXPECT_FLOAT_EQ(anim->CurrentNormalizedTime(), 0);
  EXPECT_FLOAT_EQ(panel->Alpha(), 0);  // the show animation plays again from its start
  EXPECT_EQ(entered, (std::vector<std::string>{"In"}));

  panel->SetActive(false);
  anim->SetInteger("AnimState", 1);
  panel->SetActive(true);
  // In is the default state, but the kept value 1 matches the rule for Out before any frame runs.
  EXPECT_EQ(anim->CurrentStateName(), "Out");
}

TEST_F(AnimatorTest, SpeedScalesTheLengthAndLoopsKeepCounting) {
  anim->speed = 2;
  EXPECT_FLOAT_EQ(anim->CurrentStateLength(), 0.25f);

  Animator& spinner = world.scene.Root().AddChild("Spinner").AddComponent<Animator>();
  Clip spin;
  spin.length = 1;
  spin.loop = true;
  std::vector<float> samples;
  spin.sample = [&](View&, const Pose&, float t) { samples.push_back(t); };
  spinner.AddState("Spin", spin);
  world.Frames(90);  // 1.5 s
  // A loop's normalized time is not wrapped, so it reads 1.5 after one and a half rounds, while
  // the sampler is given just the fraction, 0.5.
  EXPECT_NEAR(spinner.CurrentNormalizedTime(), 1.5f, 0.02f);
  EXPECT_NEAR(samples.back(), 0.5f, 0.02f);
  for (float t : samples) {
    EXPECT_GE(t, 0);
    EXPECT_LT(t, 1);
  }
}

TEST_F(AnimatorTest, ClipsRunInRealTimeUnlessToldOtherwise) {
  Clock::SetTimeScale(0);
  world.Frames(30);
  EXPECT_NEAR(anim->CurrentNormalizedTime(), 1, 0.02f);
  anim->unscaledTime = false;
  // Play restarts a state that is already current, so the 0 below means that no scaled time has
  // passed since.
  anim->Play("In");
  world.Frames(30);
  EXPECT_FLOAT_EQ(anim->CurrentNormalizedTime(), 0);
  // The scale is set through a static call and outlives the animator, so it is put back. A failed
  // EXPECT does not return early, so this line still runs.
  Clock::SetTimeScale(1);
}

TEST_F(AnimatorTest, UnknownStatesAreLoggedAndLeftOut) {
  Log::Clear();
  anim->AddTransition("Nowhere", "AnimState", 5);
  anim->Play("Nowhere");
  // The refused transition takes no part: 5 matches no rule, the state stays, and no third line is
  // logged.
  anim->SetInteger("AnimState", 5);
  EXPECT_EQ(anim->CurrentStateName(), "In");
  const auto lines = Log::Recent();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("unknown state"), std::string::npos);
  EXPECT_NE(lines[1].find("no state \"Nowhere\""), std::string::npos);
}

TEST_F(AnimatorTest, TransitionsThatLeadRoundInACircleDoNotHang) {
  Animator& a = world.scene.Root().AddChild("Loop").AddComponent<Animator>();
  a.AddState("A", Clip::Hold({}));
  a.AddState("B", Clip::Hold({}));
  a.AddTransition("A", "p", 1);
  a.AddTransition("B", "p", 1);
  // With p at 1 both rules hold in either state, so following them until none applies would never
  // end. Either state is accepted below.
  a.SetInteger("p", 1);
  world.Frame();
  EXPECT_TRUE(a.IsInState("A") || a.IsInState("B"));
}

}  // namespace
}  // namespace qm
