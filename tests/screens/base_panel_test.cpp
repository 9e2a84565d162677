/*
 * Checks how a BasePanel leaves for another panel, another scene or a callback, and what showing
 * it does. Leaving locks the panel through isEnd, so a second request is ignored until the panel
 * is hidden or shown again. Without a switch animation the leave acts at once; with one it waits
 * for the end of the frame, or for the whole leave animation when the scene changes. PanelWorld
 * supplies the views and steps the frames, and NextSceneTest adds a scene registry on top.
 */
#include "screens/base_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/scene_registry.h"
#include "app/scene_stage.h"
#include "engine/core/clock.h"
#include "engine/ui/label.h"
#include "screens/loading_panel.h"
#include "screens/panel_world.h"

namespace qm {
namespace {

using Panel = test::PanelWorld::Panel;

class BasePanelTest : public ::testing::Test {
 protected:
  test::PanelWorld w;
};

// A panel added without a duration has no switch animation, so the result can be checked straight
// after the call, with no frame stepped.
TEST_F(BasePanelTest, NextPanelWithoutAnimationSwitchesAtOnceAndRecordsTheLeavingPanel) {
  UIManager& manager = w.AddManager();
  const Panel a = w.AddPanel("A", true);
  const Panel b = w.AddPanel("B", false);
  a.panel->NextPanel(*b.panel);
  EXPECT_FALSE(a.view->ActiveSelf());
  EXPECT_TRUE(b.view->ActiveSelf());
  EXPECT_EQ(a.panel->nextGO, b.view);
  EXPECT_EQ(manager.prePanel, a.panel);
  EXPECT_FALSE(a.panel->isEnd) << "hiding unlocks the panel";

  // Without a screen manager the switch still happens; only the record is missing.
  manager.view().Destroy();
  // Destroy alone does not finish the removal. The flush does, and the assertion below makes sure
  // the manager is really gone before the second switch.
  View::FlushDestroyed();
  ASSERT_EQ(UIManager::selfInstance, nullptr);
  b.panel->NextPanel(*a.view);
  EXPECT_TRUE(a.view->ActiveSelf());
  EXPECT_FALSE(b.view->ActiveSelf());
}

TEST_F(BasePanelTest, WithAnimationTheTargetShowsAtTheFrameEndAndASecondLeaveIsIgnored) {
  UIManager& manager = w.AddManager();
  const Panel a = w.AddPanel("A", true, 0.3f);
  const Panel b = w.AddPanel("B", false, 0.3f);
  const Panel c = w.AddPanel("C", false);
  b.panel->PANEL_IN = 2;

  // Two presses in one frame, from the input phase as the pointer would.
  int presses = 0;
  // The counter's address serves as the key of the subscription. The handler is called every
  // frame, so the counter limits the two leaves to the first one.
  w.world().engine().onInput.Add(&presses, [&] {
    if (presses++ > 0) return;
    a.panel->NextPanel(*b.view);
    a.panel->NextPanel(*c.view);
    EXPECT_TRUE(a.view->ActiveSelf()) << "not before the end of the frame";
    EXPECT_FALSE(b.view->ActiveSelf());
  });
  w.Frames(1);
  EXPECT_FALSE(a.view->ActiveSelf());
  EXPECT_TRUE(b.view->ActiveSelf());
  EXPECT_FALSE(c.view->ActiveSelf()) << "the second leave found the panel locked";
  EXPECT_EQ(manager.prePanel, a.panel);
  // The value 2 was set on this panel above, which shows that the target's own PANEL_IN is played.
  EXPECT_EQ(b.anim->GetInteger(BasePanel::kAnimState), 2) << "the target's show plays its PANEL_IN";
  EXPECT_EQ(a.anim->GetInteger(BasePanel::kAnimState), 0) << "the leaving panel plays no leave animation";

  // A panel hidden before its frame ends does not go on to the target.
  b.panel->NextPanel(*c.view);
  b.view->SetActive(false);
  // The leave would have completed by the end of the first frame; the second shows that it is
  // dropped rather than delayed.
  w.Frames(2);
  EXPECT_FALSE(c.view->ActiveSelf());
}

// The program's registry with two empty scenes: the panels start in "Start".
class NextSceneTest : public BasePanelTest {
 protected:
  NextSceneTest() {
    registry.Add("Start", {[](SceneStage&) {}, {}});
    registry.Add("Next", {[](SceneStage& stage) { stage.Add("NextView"); }, {}});
    registry.Open("Start");
  }
  // Frames until the registry runs "Next" (-1 when not within `limit`).
  int FramesUntilSwitched(int limit) {
    // Counts from 1, so 1 means that the very next frame made the switch. The check comes after
    // the frame, since the registry switches while it runs.
    for (int n = 1; n <= limit; ++n) {
      w.Frames(1);
      if (registry.CurrentScene() == "Next") return n;
    }
    return -1;
  }
  // Holds on to the engine inside w. As a member of the derived fixture it is destroyed before w,
  // which belongs to the base.
  SceneRegistry registry{w.world().engine()};
};

TEST_F(NextSceneTest, WaitsThePressThenTheWholeLeaveAnimation) {
  struct Case {
    float outSeconds;
    int frames;  // 0.16 s, then the leave state's length, at 60 frames per second
  };
  // 0.16 s is 9.6 frames, so the press takes 10. An animation of 0.5 s adds 30, which makes 40 in
  // all.
  for (const Case c : {Case{0.5f, 10 + 30}, Case{1.0f, 10 + 60}}) {
    SCOPED_TRACE(c.outSeconds);
    // The previous round ended in "Next", so the start scene has to be opened again before a panel
    // is added.
    registry.Open("Start");
    const Panel a = w.AddPanel("A", true, c.outSeconds);
    a.panel->NextScene("Next");
    a.panel->NextScene("Start");
    EXPECT_TRUE(a.panel->isEnd);
    EXPECT_EQ(a.panel->nextScene, "Next") << "the second call found the panel locked";
    // Nine frames are 0.15 s, just short of the 0.16 s wait; the tenth passes it and starts the
    // leave animation.
    w.Frames(9);
    EXPECT_EQ(a.anim->GetInteger(BasePanel::kAnimState), 0) << "the press is still being shown";
    w.Frames(1);
    EXPECT_TRUE(a.anim->IsInState("Out")) << "PANEL_OUT after 0.16 s";
    // Adds the ten frames already stepped. If the switch never comes, the helper returns -1 and n
    // is 9, which fails the lower bound.
    const int n = 10 + FramesUntilSwitched(200);
    EXPECT_GE(n, c.frames);
    // One frame of slack for the poll that notices the finished animation.
    EXPECT_LE(n, c.frames + 1);
    EXPECT_EQ(LoadingPanel::nextScene, "Next");
    EXPECT_EQ(w.root().Find("A"), nullptr) << "the old scene's views are gone";
  }
}

TEST_F(NextSceneTest, WithoutAnimationTheSceneIsLoadedAtOnce) {
  const Panel a = w.AddPanel("A", true);
  a.panel->NextScene("Next");
  EXPECT_TRUE(a.panel->isEnd);
  EXPECT_EQ(LoadingPanel::nextScene, "Next");
  // NextScene only records the request and locks the panel; the registry changes the scene when
  // the next frame runs.
  EXPECT_EQ(FramesUntilSwitched(1), 1) << "in the first frame's poll";
  EXPECT_NE(w.root().Find("NextView"), nullptr);
}

TEST_F(BasePanelTest, NextFunctionRunsOnceAfterTheFrameAndKeepsThePanelLocked) {
  const Panel animated = w.AddPanel("A", true, 0.2f);
  const Panel plain = w.AddPanel("B", true);
  std::vector<std::string> calls;
  animated.panel->NextFunction([&] { calls.push_back("animated"); });
  animated.panel->NextFunction([&] { calls.push_back("second"); });
  plain.panel->NextFunction([&] { calls.push_back("plain"); });
  // The plain panel has run its function inside the call, while the animated one still waits,
  // although it was asked first.
  EXPECT_EQ(calls, std::vector<std::string>{"plain"});
  w.Frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"plain", "animated"}));
  EXPECT_FALSE(animated.panel->nextFunction) << "cleared once run";
  w.Frames(3);
  EXPECT_EQ(calls.size(), 2u);
  // Nothing hides these panels after their function has run, so the lock stays, unlike after
  // NextPanel.
  EXPECT_TRUE(animated.panel->isEnd);
  EXPECT_TRUE(plain.panel->isEnd);

  // An empty function without animation only locks.
  const Panel empty = w.AddPanel("C", true);
  empty.panel->NextFunction({});
  EXPECT_TRUE(empty.panel->isEnd);
  // Shown again, the panel takes presses again.
  animated.view->SetActive(false);
  animated.view->SetActive(true);
  EXPECT_FALSE(animated.panel->isEnd);
}

TEST_F(BasePanelTest, ShowingPlaysPanelInAndPreparesTheShownLabels) {
  View& panelView = w.root().AddChild("P");
  // Built while inactive, so that the labels and the panel are all in place when SetActive below
  // shows it for the first time.
  panelView.SetActive(false);
  Label& own = panelView.AddComponent<Label>();
  // The text holds a backslash and an "n" as two characters. Showing the panel turns that pair
  // into a real line break.
  own.SetText("On\\nthe panel");
  View& title = panelView.AddChild("Title");
  Label& titleLabel = title.AddComponent<Label>();
  titleLabel.SetText("Two\\nlines\\nhere");
  View& hidden = panelView.AddChild("Hidden");
  hidden.SetActive(false);
  // The label sits under an inactive view, so it is not on show with the panel and has to keep its
  // escaped text.
  Label& hiddenLabel = hidden.AddChild("Text").AddComponent<Label>();
  hiddenLabel.SetText("Stays\\nescaped");
  View& plain = panelView.AddChild("Plain");
  Label& plainLabel = plain.AddComponent<Label>();
  // Neither backslash is followed by "n": one stands before "s" and the other ends the text. Both
  // must survive, and the last one tests reading past the end.
  plainLabel.SetText("back\\slash n\\");
  BasePanel& panel = panelView.AddComponent<BasePanel>();
  panelView.SetActive(true);

  EXPECT_EQ(own.text(), "On\nthe panel");
  EXPECT_EQ(titleLabel.text(), "Two\nlines\nhere");
  EXPECT_EQ(hiddenLabel.text(), "Stays\\nescaped");
  EXPECT_EQ(plainLabel.text(), "back\\slash n\\");
  EXPECT_FALSE(panel.isEnd);

  // Without a switch animation playing one does nothing; with one it sets "AnimState".
  panel.PlaySwitchAnim(3);
  const Panel animated = w.AddPanel("A", false, 0.1f);
  animated.panel->PANEL_IN = 2;
  animated.view->SetActive(true);
  EXPECT_EQ(animated.anim->GetInteger(BasePanel::kAnimState), 2);
  animated.panel->PlaySwitchAnim(1);
  // State 1 leads the test animator into its "Out" state, the one that leaving for a scene plays.
  EXPECT_TRUE(animated.anim->IsInState("Out"));
}

}  // namespace
}  // namespace qm
