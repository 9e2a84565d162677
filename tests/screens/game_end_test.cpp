#include <gtest/gtest.h>

#include <string>

#include "board/game.h"
#include "engine/ui/label.h"
#include "engine/ui/view.h"
#include "flow_world.h"
#include "screens/game_panel.h"
#include "screens/number_format.h"
#include "screens/pass_panel.h"
#include "screens/sound/audio_system.h"
#include "state/game_user.h"
#include "support/ending_game.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

// The game screen of a start after one that left a game a move from its end, the house ads with
// a rewarded video ready (so the end brings the revive offer).
class GameEndTest : public ::testing::Test {
 protected:
  GameEndTest() : w(Options(data)) {}

  static test::FlowWorld::Options Options(const TempFolder& folder) {
    EndingGame::Store(folder.path().string());
    test::FlowWorld::Options o;
    o.dataDir = folder.path().string();
    o.seed = 4;
    return o;
  }

  // How many of the pause, the revive offer and the result are up.
  int Overlays() { return w.Shown("PausePanel") + w.Shown("RevivePanel") + w.Shown("PassPanel"); }
  // Frames until `done`, failing the test at any frame that shows more than one of them.
  bool StepWatching(const std::function<bool()>& done, int frames) {
    for (int i = 0; i < frames && !done(); ++i) {
      w.h.StepFrames(1);
      if (Overlays() > 1) {
        ADD_FAILURE() << "pause " << w.Shown("PausePanel") << ", revive " << w.Shown("RevivePanel") << ", result "
                      << w.Shown("PassPanel") << " together";
        return false;
      }
    }
    return done();
  }
  // The only move: the pair at the bottom of the first column.
  void PlayTheLastMove() { w.h.DragCells({{0, 1}, {0, 0}}); }

  const TempFolder data;
  test::FlowWorld w;
};

TEST_F(GameEndTest, NoPauseDuringTheFarewellAndOnlyOneOfTheEndScreensAtATime) {
  ASSERT_TRUE(w.StartGame());
  PlayTheLastMove();
  Game& g = w.game();
  ASSERT_TRUE(StepWatching([&] { return g.IsFinishing(); }, 120));
  // The pause button and the back key during the farewell.
  w.h.Press("GamePanel/Top/Pause");
  w.h.BackKey();
  w.h.StepFrames(1);
  EXPECT_FALSE(w.Shown("PausePanel"));
  ASSERT_TRUE(StepWatching([&] { return w.Shown("RevivePanel"); }, 180));
  w.h.Press("GamePanel/Top/Pause");
  w.h.StepFrames(1);
  EXPECT_FALSE(w.Shown("PausePanel"));
  ASSERT_TRUE(w.h.Press("RevivePanel/Card/Close"));
  ASSERT_TRUE(StepWatching([&] { return w.Shown("PassPanel"); }, 60));
  EXPECT_TRUE(StepWatching([&] { return !w.ui().passPanel->isEnd; }, 240));
}

// Paused while the last move settles, the game ends only once it is resumed; the pause's save
// leaves the best to the result, which counts the game as a new best.
TEST_F(GameEndTest, APausedGameEndsAfterTheResumeAndTheResultRaisesTheBest) {
  ASSERT_TRUE(w.StartGame());
  PlayTheLastMove();
  ASSERT_GT(w.game().holdTouchTim, 0);
  ASSERT_TRUE(w.h.Press("GamePanel/Top/Pause"));
  ASSERT_TRUE(w.Shown("PausePanel"));
  EXPECT_EQ(GameUser::instance->bestRecord, -1) << "the pause's save";
  EXPECT_FALSE(StepWatching([&] { return w.game().IsFinishing() || w.Shown("RevivePanel"); }, 5 * 60));
  EXPECT_TRUE(w.Shown("PausePanel"));

  ASSERT_TRUE(w.h.Press("PausePanel/Card/Resume"));
  ASSERT_TRUE(StepWatching([&] { return w.Shown("RevivePanel"); }, 240));
  ASSERT_TRUE(w.h.Press("RevivePanel/Card/Close"));
  ASSERT_TRUE(StepWatching([&] { return w.Shown("PassPanel") && !w.ui().passPanel->isEnd; }, 300));
  const int64_t score = w.gamePanel().TargetScore();
  EXPECT_GT(score, 0);
  EXPECT_EQ(GameUser::instance->bestRecord, score);
  EXPECT_FALSE(w.ui().passPanel->labBest->view().ActiveInHierarchy()) << "a new best";
}

// Menu from the pause leaves nothing counting down behind it; the game waits, and continuing it
// brings its end then.
TEST_F(GameEndTest, MenuFromThePauseLeavesNoCountdownRunning) {
  ASSERT_TRUE(w.StartGame());
  PlayTheLastMove();
  ASSERT_TRUE(w.h.Press("GamePanel/Top/Pause"));
  ASSERT_TRUE(w.h.Press("PausePanel/Card/Menu"));
  ASSERT_TRUE(StepWatching([&] { return w.Shown("MenuPanel") && !w.Shown("PausePanel"); }, 120));
  EXPECT_FALSE(StepWatching([&] { return Overlays() > 0 || !w.Shown("MenuPanel"); }, 12 * 60));

  ASSERT_TRUE(w.h.Press("MenuPanel/Start"));
  ASSERT_TRUE(StepWatching([&] { return w.Shown("RevivePanel"); }, 300));
  EXPECT_TRUE(w.Shown("GamePanel"));
}

// The result's score ticks, as loaded for playing, last from the start of the count-up to its
// last number.
TEST_F(GameEndTest, TheScoreTicksLastAsLongAsTheCountUp) {
  ASSERT_TRUE(w.StartGame());
  PlayTheLastMove();
  ASSERT_TRUE(StepWatching([&] { return w.Shown("RevivePanel"); }, 240));
  ASSERT_TRUE(w.h.Press("RevivePanel/Card/Close"));
  ASSERT_TRUE(StepWatching([&] { return w.Shown("PassPanel"); }, 60));
  const PassPanel& pass = *w.ui().passPanel;
  const std::string last = NumberFormat::Grouped(w.gamePanel().TargetScore());
  int started = -1, counted = -1;
  for (int frame = 0; frame < 180 && counted < 0; ++frame) {
    w.h.StepFrames(1);
    if (started < 0 && test::FlowWorld::Playing("sfx_score") > 0) started = frame;
    if (started >= 0 && pass.labNow->text() == last) counted = frame;
  }
  ASSERT_GE(started, 0);
  ASSERT_GE(counted, 0);
  const auto clip = AudioSystem::allMusic.find("sfx_score");
  ASSERT_NE(clip, AudioSystem::allMusic.end());
  EXPECT_NEAR(clip->second.length * 60, counted - started + 1, 2) << "frames";
}

}  // namespace
}  // namespace qm
