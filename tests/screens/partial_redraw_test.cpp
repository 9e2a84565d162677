#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/sdl/engine.h"
#include "engine/sdl/frame_image.h"
#include "engine/sdl/renderer.h"
#include "flow_world.h"
#include "screens/bkg_panel.h"
#include "support/board_bot.h"
#include "support/offscreen_gl.h"

namespace qm {
namespace {

// Pixels where the frame drawn over the kept one differs from a whole redraw of the same scene.
int64_t StalePixels(GameHarness& h) {
  const FrameImage partial = h.Screenshot();
  h.engine().renderer().DrawAll(h.scene());
  const FrameImage whole = h.Screenshot();
  int64_t stale = 0;
  for (size_t i = 0; i < whole.pixels().size(); ++i) stale += partial.pixels()[i] != whole.pixels()[i];
  return stale;
}

// Each way the game draws, with the same fixed 1/60 s frames: GL in a window on SDL's
// display-less driver (Mesa's software GL where no GPU is) keeps its frame in a texture of its
// own, drawn over in parts as the software one is.
class PartialRedrawTest : public ::testing::TestWithParam<DrawTarget> {};

INSTANTIATE_TEST_SUITE_P(Targets, PartialRedrawTest, ::testing::Values(DrawTarget::Software, DrawTarget::Gl),
                         DrawTargetName);

// The frame loop draws only when a view reports a change and then only where the drawing
// changed: in a real game, whatever moves (snow, falling dots, a pop-up growing, the clock)
// must leave each frame as a whole redraw would draw it.
TEST_P(PartialRedrawTest, EveryFrameOfAPlayedGameEqualsAWholeRedraw) {
  test::FlowWorld::Options o;
  o.width = 360;  // a small window: two drawings a frame
  o.height = 640;
  o.gl = GetParam() == DrawTarget::Gl;
  test::FlowWorld w(o);
  if (o.gl && !OffscreenGl::Drawing(w.h.engine()))
    GTEST_SKIP() << "SDL could not make a GL renderer on its offscreen driver here (EGL and Mesa's GL); the log "
                    "says why";
  BkgPanel& bkg = *w.ui().bkgPanel;
  int32_t winter = -1;
  for (int32_t i = 0; i < bkg.themeCount; ++i)
    if (bkg.themeSprite[static_cast<size_t>(i)].snow) winter = i;
  ASSERT_GE(winter, 0) << "no theme with snow";
  bkg.SelectTheme(winter);

  int64_t frame = 0;
  auto watch = [&](const char* what, int frames) {
    for (int i = 0; i < frames; ++i, ++frame) {
      w.h.StepFrames(1);
      const int64_t stale = StalePixels(w.h);
      if (stale == 0) continue;
      ADD_FAILURE() << stale << " stale pixels " << what << ", frame " << frame;
      return;
    }
  };
  watch("on the snowy menu", 40);
  ASSERT_TRUE(w.h.Press("MenuPanel/Start"));
  watch("while the board fills", 90);
  BoardBot bot(w.h);
  for (int turn = 0; turn < 3; ++turn) {
    ASSERT_TRUE(bot.Merge()) << "turn " << turn;
    watch("while the dots fall", 45);
  }
  ASSERT_TRUE(w.h.Press("GamePanel/Top/Pause"));
  watch("while the pause card grows", 30);
  w.h.BackKey();
  watch("while it closes", 30);
  EXPECT_TRUE(bot.problems().empty()) << bot.problems().front();
}

}  // namespace
}  // namespace qm
