#include "screens/key_board_listener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/scene.h"
#include "screens/panel_world.h"

namespace qm {
namespace {

// A panel that adds its back-key handler when shown and removes it when hidden, as every panel
// of the game does; while locked it ignores the key, as the game screen does while paused.
class BackPanel : public BasePanel {
 public:
  static inline std::vector<std::string>* calls = nullptr;

  void OnEnable() override {
    BasePanel::OnEnable();
    UIManager::selfInstance->kbl->onBackKeyEvent.Add(this, &BackPanel::OnBackKeyEvent);
  }
  void OnDisable() override {
    BasePanel::OnDisable();
    // When the world goes the manager may go first.
    if (UIManager* manager = UIManager::selfInstance; manager && manager->kbl)
      manager->kbl->onBackKeyEvent.Remove(this, &BackPanel::OnBackKeyEvent);
  }
  void OnBackKeyEvent() {
    if (isEnd) return;
    calls->push_back(view().Name());
    isEnd = true;
  }
};

class KeyBoardListenerTest : public ::testing::Test {
 protected:
  KeyBoardListenerTest() {
    BackPanel::calls = &calls;
    View& scene = w.root().AddChild("Scene");
    scene.SetActive(false);
    scene.AddChild("UIManager").AddComponent<UIManager>();
    kbl = &scene.AddChild("KeyBoardListener").AddComponent<KeyBoardListener>();
    scene.SetActive(true);
  }
  ~KeyBoardListenerTest() override { BackPanel::calls = nullptr; }

  test::PanelWorld w;
  KeyBoardListener* kbl = nullptr;
  std::vector<std::string> calls;
};

TEST_F(KeyBoardListenerTest, TheShownPanelsHearTheBackKeyInTheOrderTheyWereShown) {
  const auto game = w.AddPanel<BackPanel>("Game", true);
  w.world().BackKey();
  EXPECT_EQ(calls, std::vector<std::string>{"Game"});

  // An overlay over a locked panel: the locked one ignores the key, the overlay takes it.
  const auto pause = w.AddPanel<BackPanel>("Pause", true);
  EXPECT_EQ(kbl->onBackKeyEvent.Count(), 2u);
  w.world().BackKey();
  EXPECT_EQ(calls, (std::vector<std::string>{"Game", "Pause"}));

  // Hidden panels hear nothing; shown again they are unlocked and last in line.
  pause.view->SetActive(false);
  game.view->SetActive(false);
  game.view->SetActive(true);
  EXPECT_EQ(kbl->onBackKeyEvent.Count(), 1u);
  w.world().BackKey();
  EXPECT_EQ(calls, (std::vector<std::string>{"Game", "Pause", "Game"}));
}

TEST_F(KeyBoardListenerTest, OneCallPerFrameAndNothingWhenHidden) {
  int heard = 0;
  kbl->onBackKeyEvent.Add(&heard, [&] { ++heard; });
  // Two key presses in one frame's input.
  bool pressed = false;
  w.world().engine().onInput.Add(&pressed, [&] {
    if (pressed) return;
    pressed = true;
    Scene::Main()->BackKey();
    Scene::Main()->BackKey();
  });
  w.Frames(2);
  EXPECT_EQ(heard, 1);
  w.world().BackKey();
  EXPECT_EQ(heard, 2);

  kbl->view().SetActive(false);
  w.world().BackKey();
  EXPECT_EQ(heard, 2);
  kbl->view().SetActive(true);
  kbl->onBackKeyEvent.RemoveOwner(&heard);
  w.world().BackKey();  // an empty list is not called
  EXPECT_EQ(heard, 2);
}

}  // namespace
}  // namespace qm
