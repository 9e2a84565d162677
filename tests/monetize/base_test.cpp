/*
 * Checks the Base component on a hand-built row of three tip buttons. The fixture wires the icons
 * and labels into it; the tests then change the tip stock or step time and read texts, pictures
 * and active flags back. Base::_instance is static, so the last test also checks that it is
 * cleared with its owner.
 */
#include "monetize/base.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/services/preference_store.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/view.h"
#include "state/reward_scriptable_object.h"
#include "support/game_harness.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

// The tip buttons' counters and watch-a-video icons, as the game screen lays them out.
class BaseTest : public ::testing::Test {
 protected:
  BaseTest() {
    View& buttons = world.scene().Root().AddChild("Tips");
    // The row stays inactive until the fields below are wired, so whatever Base runs on activation
    // finds them set.
    buttons.SetActive(false);
    base = &buttons.AddComponent<Base>();
    for (const char* name : {"Remove", "Light", "Undo"}) {
      View& button = buttons.AddChild(name);
      icons.push_back(&button.AddChild("Video").AddComponent<Image>());
      labels.push_back(&button.AddChild("Count").AddComponent<Label>());
      labels.back()->view().SetActive(false);
    }
    base->removeVideo = icons[0];
    base->lightVideo = icons[1];
    base->undoViedo = icons[2];
    base->removeCount = labels[0];
    base->ligtCount = labels[1];
    base->undoCount = labels[2];
    base->videoDisable = "video_disabled.png";
    buttons.SetActive(true);
  }

  // Declaration order matters: the store takes its path from the folder, and destruction in
  // reverse keeps the folder until the store is gone.
  TempFolder data;
  PreferenceStore prefs{data.path().string()};
  GameHarness world{GameHarness::Bare()};
  RewardScriptableObject tips;
  Base* base = nullptr;
  std::vector<Image*> icons;
  std::vector<Label*> labels;
};

TEST_F(BaseTest, UpdateCountShowsEachStockAndHidesTheVideoIcons) {
  EXPECT_EQ(Base::_instance, base);
  tips.SetTipRemoveCount(2);
  tips.SetTipLightCount(0);
  tips.SetTipUndoCount(13);
  base->UpdateCount();
  for (const Image* icon : icons) EXPECT_FALSE(icon->view().ActiveSelf());
  for (const Label* label : labels) EXPECT_TRUE(label->view().ActiveSelf());
  EXPECT_EQ(labels[0]->text(), "2");
  EXPECT_EQ(labels[1]->text(), "0");
  EXPECT_EQ(labels[2]->text(), "13");

  // After a purchase or a reward.
  tips.SetTipLightCount(tips.tipLightCount() + 5);
  base->UpdateCount();
  EXPECT_EQ(labels[1]->text(), "5");
  EXPECT_FALSE(base->IsRewardReady());
}

TEST_F(BaseTest, TheVideoIconsGoBackToTheDisabledPictureEveryTenSeconds) {
  world.StepFrames(1);
  for (const Image* icon : icons) EXPECT_EQ(icon->picture(), "video_disabled.png");
  for (Image* icon : icons) icon->SetPicture("video_ready.png");
  world.StepSeconds(9.9);
  EXPECT_EQ(icons[0]->picture(), "video_ready.png");
  // 9.9 s plus 0.2 s makes 10.1 s, just past the first ten-second mark.
  world.StepSeconds(0.2);
  for (const Image* icon : icons) EXPECT_EQ(icon->picture(), "video_disabled.png");
  for (Image* icon : icons) icon->SetPicture("video_ready.png");
  // This ends near 20.1 s, past the second mark, so the reset repeats.
  world.StepSeconds(10);
  EXPECT_EQ(icons[2]->picture(), "video_disabled.png") << "for ever";
}

TEST_F(BaseTest, ASecondOneRemovesItselfAndTheFirstStaysTheInstance) {
  View& other = world.scene().Root().AddChild("Other");
  other.AddComponent<Base>();
  world.StepFrames(1);
  EXPECT_EQ(world.scene().Root().Find("Other"), nullptr);
  EXPECT_EQ(Base::_instance, base);
  // Destroying the owner must clear the static pointer, or a later Base would take itself for a
  // duplicate and be removed.
  base->view().Destroy();
  world.StepFrames(1);
  EXPECT_EQ(Base::_instance, nullptr);
}

}  // namespace
}  // namespace qm
