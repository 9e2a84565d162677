/*
 * Drives views, components and routines through hand-stepped frames and compares what ran, in
 * which order and in which frame, with a list worked out beforehand. Probe writes tagged entries
 * to the shared g_log from its hooks and routines; a test steps its world, often clears the log to
 * drop the entries of its setup, and checks what follows. With 60 frames to the second, the end of
 * a wait can be computed as a frame number, which routines write after an "@". Other tests read
 * the scheduler's routine count and next wake, or step the Clock by itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core_world.h"
#include "engine/core/clock.h"
#include "engine/core/routine_handle.h"
#include "engine/ui/component.h"

namespace qm {
namespace {

// Outlives every world, so entries pass from one test to the next unless cleared. The fixture does
// that before each of its tests; a test outside it that uses Probe has to clear the log itself.
std::vector<std::string> g_log;

// The tag leads each entry, so several probes can share one log and still be told apart. The
// routines read tag after they resume, so a probe has to live as long as its routines can still
// run.
struct Probe : Component {
  std::string tag;
  explicit Probe(std::string t) : tag(std::move(t)) {}
  void Awake() override { g_log.push_back(tag + ".awake"); }
  void OnEnable() override { g_log.push_back(tag + ".enable"); }
  void Start() override { g_log.push_back(tag + ".start"); }
  void Update() override { g_log.push_back(tag + ".update"); }
  void OnDisable() override { g_log.push_back(tag + ".disable"); }
  void OnDestroy() override { g_log.push_back(tag + ".destroy"); }

  // Leaves one entry on each side of the wait: r0 shows that the body began inside StartRoutine,
  // r1 in which frame it resumed.
  Routine Waits(float seconds) {
    g_log.push_back(tag + ".r0");
    co_await WaitSeconds(seconds);
    g_log.push_back(tag + ".r1@" + std::to_string(Clock::FrameCount()));
  }
  Routine WaitsUnwoken(float seconds) {
    co_await WaitSecondsUnwoken(seconds);
    g_log.push_back(tag + ".unwoken@" + std::to_string(Clock::FrameCount()));
  }
  Routine EndOfFrameThenNext() {
    co_await EndOfFrame();
    g_log.push_back(tag + ".eof@" + std::to_string(Clock::FrameCount()));
    co_await NextFrame();
    g_log.push_back(tag + ".next@" + std::to_string(Clock::FrameCount()));
  }
  Routine Inner() {
    co_await WaitSeconds(0.05f);
    g_log.push_back(tag + ".inner");
  }
  Routine Outer() {
    co_await Inner();
    g_log.push_back(tag + ".outer");
  }
  // Ticks before it waits, so starting it gives one entry at once and each later frame one more.
  // It has no end of its own: it goes only when something stops it.
  Routine Forever() {
    for (;;) {
      g_log.push_back(tag + ".tick");
      co_await NextFrame();
    }
  }
  // Asks for the stop while its own body is running. The coroutine's state is still in use at that
  // moment, so the stop can take effect only where the body next suspends.
  Routine StopsItself() {
    co_await NextFrame();
    StopAllRoutines();
    g_log.push_back(tag + ".after-stop");  // still runs to the next suspension
    co_await NextFrame();
    g_log.push_back(tag + ".never");
  }
};

class BehaviourTest : public ::testing::Test {
 protected:
  void SetUp() override { g_log.clear(); }
  // googletest builds a new fixture object for each test, so each one starts with an empty
  // scheduler, an empty scene and a clock at frame 0. The frame numbers expected below count from
  // there.
  test::CoreWorld world;
};

TEST_F(BehaviourTest, HooksRunInOrderAndStartPrecedesTheFirstUpdate) {
  View& v = world.scene.Root().AddChild("v");
  v.AddComponent<Probe>("p");
  // No frame has run yet: Awake and OnEnable happen inside AddComponent, while Start is left for
  // the next frame.
  EXPECT_EQ(g_log, (std::vector<std::string>{"p.awake", "p.enable"}));
  world.Frame();
  EXPECT_EQ(g_log, (std::vector<std::string>{"p.awake", "p.enable", "p.start", "p.update"}));
  g_log.clear();
  // The hidden frame adds no update, and showing the view again gives enable without a second
  // awake or start. That is why two frames leave only three entries.
  v.SetActive(false);
  world.Frame();
  v.SetActive(true);
  world.Frame();
  EXPECT_EQ(g_log, (std::vector<std::string>{"p.disable", "p.enable", "p.update"}));
  g_log.clear();
  v.Destroy();
  world.Frame();
  EXPECT_EQ(g_log, (std::vector<std::string>{"p.disable", "p.destroy"}));
  EXPECT_EQ(world.scene.Root().ChildCount(), 0u);
}

TEST_F(BehaviourTest, InactiveViewsWaitForTheirFirstActivationToAwake) {
  // Built outside the scene and hidden before it joins, because a component added to an active
  // view in the scene awakes at once, as the test above shows.
  auto detached = std::make_unique<View>("t");
  detached->AddComponent<Probe>("t");
  detached->SetActive(false);
  View& t = world.scene.Root().AddChild(std::move(detached));
  EXPECT_TRUE(g_log.empty());
  t.SetActive(true);
  EXPECT_EQ(g_log, (std::vector<std::string>{"t.awake", "t.enable"}));
}

TEST_F(BehaviourTest, ParentsUpdateBeforeChildrenInSceneOrder) {
  View& a = world.scene.Root().AddChild("a");
  a.AddComponent<Probe>("a");
  a.AddChild("a1").AddComponent<Probe>("a1");
  world.scene.Root().AddChild("b").AddComponent<Probe>("b");
  // The first frame also runs the three Starts; clearing the log after it leaves a plain frame of
  // updates to compare.
  world.Frame();
  g_log.clear();
  world.Frame();
  // The walk goes depth first: a1 comes before b although it sits one level deeper.
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.update", "a1.update", "b.update"}));
}

TEST_F(BehaviourTest, RoutineWaitsScaledSecondsAndResumesAfterTheFrameSteps) {
  Probe& p = world.scene.Root().AddChild("v").AddComponent<Probe>("p");
  world.Frame();
  g_log.clear();
  p.StartRoutine(p.Waits(0.09f));  // runs at once to its first wait
  EXPECT_EQ(g_log, (std::vector<std::string>{"p.r0"}));
  // Started in frame 1, at about 0.0167 s, the wait is due at about 0.1067 s. Frame 6 stands at
  // 0.1 s and frame 7 at 0.1167 s, so five more frames leave it waiting.
  world.Frames(5);
  EXPECT_EQ(g_log.back(), "p.update");
  world.Frame();  // frame 7: the wait ends between frames 6 and 7
  const std::vector<std::string> tail(g_log.end() - 2, g_log.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"p.update", "p.r1@7"}));
  EXPECT_EQ(world.scheduler.RoutineCount(), 0u);
}

// An unwoken wait lets the loop sleep through it, and ends in the first frame past its time.
TEST_F(BehaviourTest, UnwokenWaitsAskNoWakeAndEndInTheFirstFramePastTheirTime) {
  Probe& p = world.scene.Root().AddChild("v").AddComponent<Probe>("p");
  world.Frame();
  p.StartRoutine(p.WaitsUnwoken(0.09f));
  // A wait made with WaitSeconds would count here. This one leaves the answer at infinity although
  // the routine is still pending, and the frames below show that it ends on time all the same.
  EXPECT_EQ(world.scheduler.SecondsToNextWake(), std::numeric_limits<double>::infinity());
  g_log.clear();
  world.Frames(5);
  EXPECT_EQ(g_log.back(), "p.update");
  world.Frame();
  EXPECT_EQ(g_log.back(), "p.unwoken@7");
  EXPECT_EQ(world.scheduler.RoutineCount(), 0u);
}

TEST_F(BehaviourTest, TimeScaleStretchesScaledWaits) {
  Probe& p = world.scene.Root().AddChild("v").AddComponent<Probe>("p");
  Clock::SetTimeScale(0.5f);
  // At half speed a frame adds 1/120 s of game time: 11 frames make 0.0917 s and 12 make 0.1 s, so
  // a wait of 0.095 s ends in frame 12.
  p.StartRoutine(p.Waits(0.095f));
  world.Frames(11);
  EXPECT_EQ(g_log.back(), "p.update");
  world.Frame();
  EXPECT_EQ(g_log.back(), "p.r1@12");
  Clock::SetTimeScale(1);
}

TEST_F(BehaviourTest, EndOfFrameAndNextFrameWaits) {
  Probe& p = world.scene.Root().AddChild("v").AddComponent<Probe>("p");
  world.Frame();
  g_log.clear();
  p.StartRoutine(p.EndOfFrameThenNext());
  world.Frame();
  world.Frame();
  // Both waits resume after the updates of their frame. NextFrame, asked for at the end of frame
  // 2, resumes in frame 3 and not in the same frame again.
  EXPECT_EQ(g_log, (std::vector<std::string>{"p.update", "p.eof@2", "p.update", "p.next@3"}));
}

TEST_F(BehaviourTest, NestedRoutineRunsToItsEndFirst) {
  Probe& p = world.scene.Root().AddChild("v").AddComponent<Probe>("p");
  p.StartRoutine(p.Outer());
  // The inner wait of 0.05 s is almost exactly three frames, where float rounding could tip it
  // either way; a fourth frame puts its end beyond doubt.
  world.Frames(4);
  std::erase(g_log, std::string("p.update"));
  std::erase(g_log, std::string("p.start"));
  EXPECT_EQ(g_log, (std::vector<std::string>{"p.awake", "p.enable", "p.inner", "p.outer"}));
}

TEST_F(BehaviourTest, RoutinesStopWhenTheOwnerIsHiddenOrDestroyed) {
  View& v = world.scene.Root().AddChild("v");
  Probe& p = v.AddComponent<Probe>("p");
  p.StartRoutine(p.Forever());
  world.Frames(2);
  v.SetActive(false);
  const size_t ticks = static_cast<size_t>(std::count(g_log.begin(), g_log.end(), "p.tick"));
  world.Frames(3);
  EXPECT_EQ(static_cast<size_t>(std::count(g_log.begin(), g_log.end(), "p.tick")), ticks);
  EXPECT_EQ(world.scheduler.RoutineCount(), 0u);

  v.SetActive(true);
  p.StartRoutine(p.Forever());
  // Ten seconds is far beyond the one frame run below, so only the destroyed owner can end this
  // wait. The count of two also shows that the routine ended by hiding did not come back when the
  // view was shown.
  p.StartRoutine(p.Waits(10));
  EXPECT_EQ(world.scheduler.RoutineCount(), 2u);
  v.Destroy();
  world.Frame();
  EXPECT_EQ(world.scheduler.RoutineCount(), 0u);
}

TEST_F(BehaviourTest, RoutineStoppingItselfEndsAtItsNextWait) {
  Probe& p = world.scene.Root().AddChild("v").AddComponent<Probe>("p");
  p.StartRoutine(p.StopsItself());
  world.Frames(4);
  EXPECT_NE(std::find(g_log.begin(), g_log.end(), "p.after-stop"), g_log.end());
  EXPECT_EQ(std::find(g_log.begin(), g_log.end(), "p.never"), g_log.end());
  EXPECT_EQ(world.scheduler.RoutineCount(), 0u);
}

TEST_F(BehaviourTest, AHandleStopsItsOwnRoutineOnly) {
  Probe& p = world.scene.Root().AddChild("v").AddComponent<Probe>("p");
  RoutineHandle ticking = p.StartRoutine(p.Forever());
  p.StartRoutine(p.Waits(0.05f));
  world.Frame();
  ticking.Stop();
  g_log.clear();
  world.Frames(5);
  const auto ran = [](std::string_view prefix) {
    return std::count_if(g_log.begin(), g_log.end(), [&](const std::string& s) { return s.starts_with(prefix); });
  };
  EXPECT_EQ(ran("p.tick"), 0);
  EXPECT_EQ(ran("p.r1@"), 1);  // the other one ran on
  EXPECT_EQ(world.scheduler.RoutineCount(), 0u);
  // Stopping again, or a routine that ended by itself, stops nothing else.
  RoutineHandle ended = p.StartRoutine(p.Waits(0));
  world.Frame();
  // Started after the routines of both handles are over, so it is the only one left that a stale
  // handle could hit by mistake.
  p.StartRoutine(p.Forever());
  ticking.Stop();
  ended.Stop();
  EXPECT_EQ(world.scheduler.RoutineCount(), 1u);
}

TEST_F(BehaviourTest, ARoutineOutlivesItsHandle) {
  Probe& p = world.scene.Root().AddChild("v").AddComponent<Probe>("p");
  { RoutineHandle scoped = p.StartRoutine(p.Forever()); }
  world.Frames(3);
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "p.tick"), 4);  // at once, then each frame
  // A hidden owner starts nothing and hands back an empty handle.
  p.view().SetActive(false);
  RoutineHandle none = p.StartRoutine(p.Forever());
  none.Stop();
  // Hiding the view also ended the routine from the first half of the test, so zero covers both
  // that one and the refused start.
  EXPECT_EQ(world.scheduler.RoutineCount(), 0u);
}

// A handle kept past its scheduler stops nothing of the next world, made where the first one
// stood (a handle that kept only the scheduler's address would stop the new routine).
TEST(RoutineHandleTest, AHandleOutlivesItsRoutineAndItsScheduler) {
  RoutineHandle empty;
  RoutineHandle orphan;
  // The optional holds its world in place, so the second emplace builds at the address of the
  // first. The handles are declared before it and are therefore destroyed after it, which makes
  // them outlive the second world too.
  std::optional<test::CoreWorld> world;
  world.emplace();
  Probe& p = world->scene.Root().AddChild("v").AddComponent<Probe>("p");
  orphan = p.StartRoutine(p.Forever());
  world->Frame();
  world.reset();

  world.emplace();
  Probe& q = world->scene.Root().AddChild("v").AddComponent<Probe>("q");
  q.StartRoutine(q.Forever());
  empty.Stop();
  orphan.Stop();
  g_log.clear();
  world->Frames(3);
  // Three and not four: the tick written on starting was cleared away with the rest of the log.
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "q.tick"), 3);
  EXPECT_EQ(world->scheduler.RoutineCount(), 1u);
  g_log.clear();
}

TEST_F(BehaviourTest, ARoutineStoppedByItsHandleFromInsideEndsAtItsNextWait) {
  struct Restarting : Component {
    RoutineHandle self;
    int before = 0, after = 0;
    Routine Run() {
      // This wait has to come first. StartRoutine runs the body up to its first wait before it
      // returns, so until then self is still the empty handle, and stopping that would stop
      // nothing.
      co_await NextFrame();
      ++before;
      self.Stop();
      ++after;  // still runs to the next suspension
      co_await NextFrame();
      ++after;
    }
  };
  Restarting& r = world.scene.Root().AddChild("r").AddComponent<Restarting>();
  r.self = r.StartRoutine(r.Run());
  world.Frames(4);
  EXPECT_EQ(r.before, 1);
  EXPECT_EQ(r.after, 1);
  EXPECT_EQ(world.scheduler.RoutineCount(), 0u);
}

TEST_F(BehaviourTest, DelayedCallsByNameWithCancel) {
  View& v = world.scene.Root().AddChild("v");
  Probe& p = v.AddComponent<Probe>("p");
  std::vector<std::string> calls;
  // Asked for in the order late, early, gone, so the expected list shows that the due time
  // decides, not the order of the requests.
  p.Invoke("late", 0.2f, [&] { calls.push_back("late"); });
  p.Invoke("early", 0.05f, [&] { calls.push_back("early"); });
  p.Invoke("gone", 0.1f, [&] { calls.push_back("gone"); });
  EXPECT_TRUE(p.IsInvoking("gone"));
  p.CancelInvoke("gone");
  EXPECT_FALSE(p.IsInvoking("gone"));
  // Delayed calls keep running while the owner is hidden.
  v.SetActive(false);
  // Thirty frames are half a second, well past the longest delay of 0.2 s.
  world.Frames(30);
  EXPECT_EQ(calls, (std::vector<std::string>{"early", "late"}));
  EXPECT_FALSE(p.IsInvoking("late"));

  p.Invoke("x", 0.1f, [&] { calls.push_back("x"); });
  // Without a name it cancels whatever the component still has pending; the count of calls then
  // stays at two.
  p.CancelInvoke();
  world.Frames(30);
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(BehaviourTest, DelayedCallsDieWithTheirOwner) {
  View& v = world.scene.Root().AddChild("v");
  Probe& p = v.AddComponent<Probe>("p");
  int hits = 0;
  p.Invoke("x", 0.05f, [&] { ++hits; });
  v.Destroy();
  // Ten frames are about 0.17 s, past the 0.05 s at which the call would have come.
  world.Frames(10);
  EXPECT_EQ(hits, 0);
}

TEST(ClockTest, StallsAreClampedAndTimeScaleApplies) {
  Clock::Reset();
  // A two-second stall counts as one longest step of 0.1 s. With the 0.05 s step that follows,
  // unscaled time is 0.15 s, while game time at half speed gets only 0.025 s of it and reaches
  // 0.125 s.
  Clock::Advance(2.0f);
  EXPECT_FLOAT_EQ(Clock::UnscaledDeltaTime(), Clock::kMaxFrameStep);
  Clock::SetTimeScale(0.5f);
  Clock::Advance(0.05f);
  EXPECT_FLOAT_EQ(Clock::DeltaTime(), 0.025f);
  EXPECT_FLOAT_EQ(Clock::UnscaledTime(), 0.15f);
  EXPECT_FLOAT_EQ(Clock::Time(), 0.125f);
  EXPECT_EQ(Clock::FrameCount(), 2);
  Clock::Reset();
  EXPECT_FLOAT_EQ(Clock::TimeScale(), 1.0f);
}

TEST(ClockTest, TimeSleptOnPurposeCountsInFull) {
  Clock::Reset();
  Clock::Advance(0.5f, 4.0f);  // a stalled half second, then four seconds asleep
  // Only the first argument is cut to the longest step; the second is added whole, giving 4.1 s
  // rather than 4.5 s.
  EXPECT_FLOAT_EQ(Clock::UnscaledDeltaTime(), Clock::kMaxFrameStep + 4.0f);
  EXPECT_FLOAT_EQ(Clock::Time(), Clock::kMaxFrameStep + 4.0f);
  Clock::Reset();
}

// What the frame loop may sleep through: the next frame is wanted (0), something is due in so
// many unscaled seconds, or nothing is due (infinity).
TEST_F(BehaviourTest, NextWakeIsTheEarliestRoutineCallOrAsk) {
  Probe& p = world.scene.Root().AddChild("v").AddComponent<Probe>("p");
  // Lets Start run first. A start still pending wants the next frame, so the answer would be 0 and
  // not infinity.
  world.Frame();
  const double never = std::numeric_limits<double>::infinity();
  EXPECT_EQ(world.scheduler.SecondsToNextWake(), never);

  p.Invoke("later", 3.0f, [] {});
  EXPECT_NEAR(world.scheduler.SecondsToNextWake(), 3.0, 1e-4);
  p.StartRoutine(p.Waits(2.0f));
  // The routine's two seconds come before the call's three, and the smaller one is the answer.
  EXPECT_NEAR(world.scheduler.SecondsToNextWake(), 2.0, 1e-4);
  // Game time runs twice as fast: the same waits come in half the real time; stopped, never.
  Clock::SetTimeScale(2);
  EXPECT_NEAR(world.scheduler.SecondsToNextWake(), 1.0, 1e-4);
  Clock::SetTimeScale(0);
  EXPECT_EQ(world.scheduler.SecondsToNextWake(), never);
  // Realtime asks do not stop with game time.
  Behaviour::WakeWithin(0.5f, true);
  EXPECT_NEAR(world.scheduler.SecondsToNextWake(), 0.5, 1e-4);
  Clock::SetTimeScale(1);
  Behaviour::WakeWithin(0.25f);
  EXPECT_NEAR(world.scheduler.SecondsToNextWake(), 0.25, 1e-4);
  // Asks hold for their frame only.
  world.scheduler.ClearWakes();
  // No frame has run in between, so the routine still has its full two seconds to wait.
  EXPECT_NEAR(world.scheduler.SecondsToNextWake(), 2.0, 1e-4);
  // A routine waiting for the next frame, or a start still to run, wants the next frame.
  p.StartRoutine(p.Forever());
  EXPECT_EQ(world.scheduler.SecondsToNextWake(), 0);
  p.StopAllRoutines();  // its waits too: the delayed call is next
  EXPECT_NEAR(world.scheduler.SecondsToNextWake(), 3.0, 1e-4);
  // The delayed call is three seconds off, yet the answer drops to 0 because the new probe has not
  // had its Start.
  world.scene.Root().AddChild("w").AddComponent<Probe>("q");
  EXPECT_EQ(world.scheduler.SecondsToNextWake(), 0);
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// Switches its view off from inside AddComponent, between the moment it awakes and the moment it
// would be enabled.
struct HidesItself : Component {
  int enables = 0;
  void Awake() override { view().SetActive(false); }
  void OnEnable() override { ++enables; }
};

TEST(BehaviourAwake, HidingItsOwnViewInAwakeLeavesItInactiveUntilShown) {
  test::CoreWorld world;
  View& v = world.scene.Root().AddChild("v");
  HidesItself& c = v.AddComponent<HidesItself>();
  EXPECT_FALSE(c.IsActive());
  EXPECT_EQ(c.enables, 0);
  // Awake does not run a second time here; if it did, it would hide the view again and the check
  // for an active component would fail.
  v.SetActive(true);
  EXPECT_TRUE(c.IsActive());
  EXPECT_EQ(c.enables, 1);
}

}  // namespace
}  // namespace qm
