/*
 * Checks the order of work inside Engine::Frame, the fixed offscreen clock, how Run ends, and when
 * destroyed views go. PhaseProbe and the engine's hooks write into one shared log, so the order of
 * its entries is the order of the phases. Entries that carry the draw count show on which side of
 * the drawing they were made.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/ui/component.h"
#include "offscreen_world.h"

namespace qm {
namespace {

// Writes down which phase of the frame it is heard from.
struct PhaseProbe : Component {
  // Both pointers are borrowed and start out null. The test must set them after AddComponent and
  // before the first frame, because Update and the routines use them unchecked.
  std::vector<std::string>* log = nullptr;
  Engine* engine = nullptr;

  void Start() override {
    StartRoutine(EveryFrame());
    StartRoutine(AtEndOfFrame());
  }
  void Update() override { log->push_back("update"); }
  Routine EveryFrame() {
    // Each pass waits first, so nothing is logged when Start launches the routine.
    for (;;) {
      co_await NextFrame();
      log->push_back("routine");
    }
  }
  Routine AtEndOfFrame() {
    for (;;) {
      co_await EndOfFrame();
      log->push_back("end draws=" + std::to_string(engine->renderer().DrawCount()));
    }
  }
};

class EngineTest : public test::OffscreenWorld {};

TEST_F(EngineTest, OneFrameRunsItsPhasesInOrder) {
  std::vector<std::string> log;
  View& v = AddView(root(), "probe", {0, 0}, {10, 10});
  Image& image = AddImage(v, Image::Shape::Rect, Color::Rgb(255, 0, 0));
  PhaseProbe& p = v.AddComponent<PhaseProbe>();
  p.log = &log;
  p.engine = engine.get();
  engine->onInput.Add(this, [&] { log.push_back("input"); });
  engine->onPoll.Add(this, [&] { log.push_back("poll draws=" + std::to_string(engine->renderer().DrawCount())); });
  // Ten seconds long, so it is still running in the third frame, the one examined.
  engine->tweens().Value(v.Life(), 0, 1, 10, [&](float) { log.push_back("tween"); });
  // Two frames get Start and the first wait of the routines out of the way; the log is then
  // cleared to hold one settled frame.
  engine->Frame();
  engine->Frame();

  log.clear();
  image.SetColor(Color::Rgb(0, 0, 255));  // something to draw in this frame
  engine->RequestCapture([&](const FrameImage& f) { log.push_back("capture " + std::to_string(f.width())); });
  // Setting the colour draws nothing by itself, so the count taken here still holds at the poll
  // and is one higher at the end of the frame.
  const int64_t before = engine->renderer().DrawCount();
  engine->Frame();
  const std::vector<std::string> expected = {"input",
                                             "update",
                                             "routine",
                                             "tween",
                                             "poll draws=" + std::to_string(before),
                                             "end draws=" + std::to_string(before + 1),
                                             "capture 540"};
  EXPECT_EQ(log, expected);
}

TEST_F(EngineTest, OffscreenFramesAdvanceExactlyOneSixtiethAndUpdateStartsFirst) {
  std::vector<std::string> log;
  View& v = AddView(root(), "probe", {0, 0}, {10, 10});
  PhaseProbe& p = v.AddComponent<PhaseProbe>();
  p.log = &log;
  p.engine = engine.get();
  for (int i = 0; i < 120; ++i) {
    engine->Frame();
    EXPECT_FLOAT_EQ(Clock::UnscaledDeltaTime(), 1.0f / 60);
  }
  EXPECT_EQ(engine->FrameCount(), 120);
  EXPECT_EQ(Clock::FrameCount(), 120);
  // 120 frames of 1/60 s make two seconds; the tolerance takes up the rounding of the float sum.
  EXPECT_NEAR(Clock::Time(), 2.0f, 1e-3f);
  // Start came before the first frame step; the routine first resumes in the next frame.
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log[0], "update");
  // Compared by prefix, because the entry goes on with a draw count.
  EXPECT_EQ(log[1].rfind("end", 0), 0u);
  EXPECT_EQ(log[2], "update");
  EXPECT_EQ(log[3], "routine");
}

TEST_F(EngineTest, RunStopsAtTheFrameLimitOrOnQuit) {
  engine->Run(5);
  EXPECT_EQ(engine->FrameCount(), 5);
  int polls = 0;
  engine->onPoll.Add(this, [&] {
    if (++polls == 3) engine->Quit();
  });
  // Zero sets no frame limit, so the loop goes on until the third poll asks to quit.
  engine->Run(0);
  EXPECT_EQ(polls, 3);
  EXPECT_TRUE(engine->QuitRequested());
}

TEST_F(EngineTest, DestroyedViewsGoAtTheEndOfTheFrame) {
  View& v = AddView(root(), "doomed", {0, 0}, {10, 10});
  bool seenAtEnd = false;
  // The capture callback runs late in the same frame, after drawing, and can still find the view;
  // the lookup after Frame cannot.
  engine->RequestCapture([&](const FrameImage&) { seenAtEnd = root().Find("doomed") != nullptr; });
  v.Destroy();
  engine->Frame();
  EXPECT_TRUE(seenAtEnd);
  EXPECT_EQ(root().Find("doomed"), nullptr);
}

}  // namespace
}  // namespace qm
